// @ts-check
// Structural styles of the player; the look (colours, fonts) can be changed by
// files/gui/player.css of the book.
export const PLAYER_CSS = `
.ll-root { position: relative; width: 100%; height: 100%; overflow: hidden; font-family: Verdana, Arial, sans-serif; }
.ll-stage { position: absolute; inset: 0; overflow: hidden; outline: none; user-select: none; -webkit-user-select: none; }
.ll-stage.ll-mini { box-shadow: 0 0 0 1px rgba(0,0,0,.2); }
.ll-bg, .ll-box, .ll-bar, .ll-magazine, .ll-brand { position: absolute; box-sizing: border-box; }
.ll-boxes { position: absolute; inset: 0; pointer-events: none; }
.ll-bar { display: flex; align-items: center; z-index: 3; }
.ll-bar-bg { position: absolute; inset: 0; z-index: -1; }
.ll-topbar { justify-content: space-between; padding: 0 12px; }
.ll-bottombar { justify-content: center; }
.ll-title { color: inherit; text-decoration: none; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; max-width: 70%; }
.ll-pageinfo { font-size: 12px; opacity: .8; color: var(--ll-fg, #333); }
.ll-toolbar { display: flex; align-items: center; gap: 2px; flex-wrap: wrap; justify-content: center; max-width: 100%; }
.ll-btn { width: var(--ll-btn, 28px); height: var(--ll-btn, 28px); padding: 3px; margin: 0; border: 0; border-radius: 4px;
  background: transparent; color: var(--ll-fg, #333); cursor: pointer; display: inline-flex; align-items: center; justify-content: center; }
.ll-btn svg { width: 100%; height: 100%; fill: currentColor; }
.ll-btn:hover, .ll-btn:focus-visible { background: var(--ll-hover, rgba(0,0,0,.12)); }
.ll-btn[hidden] { display: none; }
.ll-slider { width: 120px; } .ll-zoomslider { width: 80px; }
.ll-goto { width: 3.2em; font-size: 12px; padding: 2px 4px; border: 1px solid rgba(0,0,0,.3); border-radius: 3px; }
.ll-magazine { z-index: 2; }
.ll-book-host { position: absolute; inset: 0; }
.ll-book-wrap { position: absolute; inset: 0; transition: transform .5s ease; }
.ll-book { position: absolute; inset: 0; }
.ll-book .stf__wrapper { height: 100%; }
.ll-page { background: #fff; overflow: hidden; }
.ll-leaf { position: absolute; inset: 0; overflow: hidden; }
.ll-leaf .ll-pic { position: absolute; inset: 0; width: 100%; height: 100%; object-fit: contain; pointer-events: none; }
.ll-half-left .ll-pic { width: 200%; left: 0; object-fit: fill; }
.ll-half-right .ll-pic { width: 200%; left: -100%; object-fit: fill; }
.ll-leaf-shade { position: absolute; inset: 0; pointer-events: none; }
.ll-links { position: absolute; inset: 0; pointer-events: none; z-index: 2; }
.ll-link { position: absolute; pointer-events: auto; cursor: pointer; }
.ll-link:hover, .ll-link:focus-visible { background: rgba(255,220,0,.25); outline: 1px solid rgba(200,160,0,.8); }
.ll-page.--left .ll-leaf-shade[data-fold] { background: linear-gradient(to left, rgba(0,0,0,calc(var(--ll-fold) / 2)), rgba(0,0,0,0) 8%); }
.ll-page.--right .ll-leaf-shade[data-fold] { background: linear-gradient(to right, rgba(0,0,0,calc(var(--ll-fold) / 2)), rgba(0,0,0,0) 8%); }
.ll-gradient-pages .ll-page.--left .ll-leaf-shade[data-fold] { background: linear-gradient(to left, rgba(0,0,0,var(--ll-fold)), rgba(0,0,0,0) 12%); }
.ll-gradient-pages .ll-page.--right .ll-leaf-shade[data-fold] { background: linear-gradient(to right, rgba(0,0,0,var(--ll-fold)), rgba(0,0,0,0) 12%); }
.ll-placeholder { position: absolute; inset: 0; background: repeating-linear-gradient(45deg, rgba(0,0,0,.03) 0 10px, rgba(0,0,0,0) 10px 20px); }
.ll-missing { position: absolute; inset: 0; display: flex; flex-direction: column; align-items: center; justify-content: center; gap: 8px;
  background: #eee; color: #777; font-size: 13px; text-align: center; border: 2px dashed #bbb; box-sizing: border-box; padding: 8px; }
.ll-missing-no { font-size: 32px; font-weight: bold; }
.ll-edge { position: absolute; pointer-events: none; }
.ll-spine { position: absolute; pointer-events: none; z-index: 1; }
.ll-brand { z-index: 4; display: block; }
.ll-brand img { width: 100%; height: 100%; object-fit: contain; }
.ll-side { position: absolute; left: 0; top: 0; bottom: 0; width: min(300px, 80%); z-index: 6; background: rgba(255,255,255,.97);
  box-shadow: 2px 0 12px rgba(0,0,0,.25); display: flex; flex-direction: column; user-select: text; -webkit-user-select: text; }
.ll-side[hidden] { display: none; }
.ll-side-head { display: flex; align-items: center; justify-content: space-between; padding: 8px 10px; font-weight: bold; border-bottom: 1px solid #ddd; }
.ll-side-body { flex: 1; overflow: auto; padding: 6px 10px; font-size: 13px; }
.ll-overlays { position: absolute; inset: 0; pointer-events: none; z-index: 8; }
.ll-overlays > * { pointer-events: auto; }
.ll-shade { position: absolute; inset: 0; background: rgba(0,0,0,.45); display: flex; align-items: center; justify-content: center; }
.ll-dialog { background: #fff; color: #222; border-radius: 6px; padding: 16px 18px; min-width: 240px; max-width: 90%; max-height: 85%; overflow: auto;
  box-shadow: 0 8px 30px rgba(0,0,0,.35); font-size: 14px; user-select: text; -webkit-user-select: text; }
.ll-dialog h2 { margin: 0 0 10px; font-size: 16px; }
.ll-password input { display: block; width: 100%; box-sizing: border-box; margin: 8px 0; padding: 6px; font-size: 14px; }
.ll-password-msg { color: #b00; min-height: 1.2em; margin-top: 6px; }
.ll-textbtn { padding: 5px 14px; border: 1px solid #888; border-radius: 4px; background: #f4f4f4; cursor: pointer; font-size: 13px; }
.ll-notice { position: absolute; left: 50%; top: 6px; transform: translateX(-50%); z-index: 9; background: rgba(180,30,30,.85); color: #fff;
  padding: 3px 10px; border-radius: 3px; font-size: 12px; pointer-events: none; }
.ll-notice[hidden] { display: none; }
.ll-toast { position: absolute; left: 50%; bottom: 70px; transform: translateX(-50%); background: rgba(0,0,0,.8); color: #fff; padding: 6px 14px; border-radius: 4px; font-size: 13px; }
.ll-zoom { position: absolute; inset: 0; overflow: auto; z-index: 5; background: rgba(40,40,40,.92); cursor: grab; }
.ll-zoom-inner { display: flex; min-width: 100%; min-height: 100%; align-items: center; justify-content: center; }
.ll-zoom-row { display: flex; margin: 20px; }
.ll-zoom-page { position: relative; background: #fff; flex: none; }
.ll-zoom-page .ll-pic { position: absolute; inset: 0; width: 100%; height: 100%; object-fit: contain; }
.ll-zoom-close { position: sticky; float: right; top: 6px; right: 6px; margin: -100% 6px 0 0; background: rgba(255,255,255,.85); }
.ll-minibar { position: absolute; left: 0; right: 0; bottom: 0; height: 26px; display: none; justify-content: center; gap: 6px; z-index: 5; }
.ll-mini .ll-minibar { display: flex; }
.ll-mini .ll-minibar .ll-btn { --ll-btn: 24px; }
.ll-corner-hint { position: absolute; right: 0; bottom: 0; width: 0; height: 0; z-index: 4; pointer-events: none;
  background: linear-gradient(135deg, rgba(0,0,0,0) 50%, rgba(220,220,220,.95) 50%, #fff 100%); box-shadow: -2px -2px 6px rgba(0,0,0,.2);
  animation: ll-corner 2.4s ease-in-out 1; }
@keyframes ll-corner { 0% { width: 0; height: 0; } 40% { width: 60px; height: 60px; } 70% { width: 60px; height: 60px; } 100% { width: 0; height: 0; } }
.ll-list { list-style: none; margin: 0; padding: 0; }
.ll-list li { margin: 0; }
.ll-list ul { list-style: none; padding-left: 14px; margin: 0; }
.ll-entry { display: flex; justify-content: space-between; gap: 8px; width: 100%; text-align: left; border: 0; background: none; padding: 5px 4px; cursor: pointer; font: inherit; color: inherit; border-radius: 3px; }
.ll-entry:hover { background: rgba(0,0,0,.07); }
.ll-entry-page { opacity: .6; flex: none; }
.ll-thumbs { display: grid; grid-template-columns: repeat(2, 1fr); gap: 8px; }
.ll-thumb { border: 1px solid #ccc; background: #fafafa; cursor: pointer; padding: 0; display: flex; flex-direction: column; align-items: stretch; }
.ll-thumb-pic { aspect-ratio: var(--ll-ratio, 0.7); background: #eee center/contain no-repeat; }
.ll-thumb-pic img { width: 100%; height: 100%; object-fit: contain; display: block; }
.ll-thumb span { font-size: 11px; padding: 2px; }
.ll-search-form { display: flex; gap: 4px; margin-bottom: 8px; }
.ll-search-form input { flex: 1; min-width: 0; padding: 4px; }
.ll-hit mark { background: #ffe066; }
.ll-langs button { display: flex; align-items: center; gap: 8px; }
.ll-langs img { width: 24px; height: 24px; object-fit: contain; }
.ll-draw { position: absolute; inset: 0; z-index: 4; cursor: crosshair; }
.ll-print-area { display: none; }
@media print {
  body.ll-printing > * { display: none !important; }
  body.ll-printing > .ll-print-area { display: block !important; }
  .ll-print-page { position: relative; overflow: hidden; page-break-after: always; }
  .ll-print-page > .ll-pic { position: absolute; inset: 0; width: 100%; height: 100%; object-fit: contain; }
}
.ll-preloader { position: absolute; inset: 0; display: flex; align-items: center; justify-content: center; background: #f2f2f2; z-index: 20; transition: opacity .4s; }
.ll-preloader.ll-done { opacity: 0; pointer-events: none; }
.ll-ring { width: 56px; height: 56px; border-radius: 50%; border: 6px solid rgba(0,0,0,.12); border-top-color: #3a6ea5; animation: ll-spin 1s linear infinite; }
.ll-barload { width: 220px; height: 8px; background: rgba(0,0,0,.12); border-radius: 4px; overflow: hidden; }
.ll-barload::after { content: ''; display: block; width: 40%; height: 100%; background: #3a6ea5; animation: ll-slide 1.2s ease-in-out infinite; }
.ll-pagesload { display: flex; gap: 6px; }
.ll-pagesload i { width: 18px; height: 26px; background: #3a6ea5; opacity: .25; animation: ll-blink 1.2s infinite; }
.ll-pagesload i:nth-child(2) { animation-delay: .2s; } .ll-pagesload i:nth-child(3) { animation-delay: .4s; }
.ll-shelf { display: flex; gap: 4px; align-items: flex-end; height: 44px; border-bottom: 4px solid #8a5a2b; padding: 0 6px; }
.ll-shelf i { width: 10px; background: #a0522d; animation: ll-grow 1.4s ease-in-out infinite; }
.ll-shelf i:nth-child(2) { background: #2e6b8a; animation-delay: .15s; } .ll-shelf i:nth-child(3) { background: #6b8a2e; animation-delay: .3s; }
.ll-shelf i:nth-child(4) { background: #8a2e5a; animation-delay: .45s; }
.ll-preloader-text { position: absolute; bottom: 20%; left: 0; right: 0; text-align: center; color: #666; font-size: 13px; }
@keyframes ll-spin { to { transform: rotate(360deg); } }
@keyframes ll-slide { 0% { transform: translateX(-100%); } 100% { transform: translateX(260%); } }
@keyframes ll-blink { 50% { opacity: 1; } }
@keyframes ll-grow { 0%, 100% { height: 20px; } 50% { height: 40px; } }
.ll-movie-note { position: absolute; inset: 0; display: flex; align-items: center; justify-content: center; color: #555; font: 14px Verdana, sans-serif; background: #fafafa; }
`;
