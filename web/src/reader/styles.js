// @ts-check
export const READER_CSS = `
html, body { margin: 0; height: 100%; overflow: hidden; background: #454545; }
.lr-root { position: absolute; inset: 0; font-family: -apple-system, Roboto, Verdana, sans-serif; }
.lr-stage { position: absolute; inset: 0; display: flex; flex-direction: column; background-size: cover; background-position: center; touch-action: none; }
.lr-bar { flex: none; display: flex; align-items: center; gap: 4px; padding: 4px 8px; background: rgba(30,32,38,.88); color: #fff; min-height: 40px; }
.lr-top { justify-content: space-between; }
.lr-bottom { justify-content: center; flex-wrap: wrap; }
.lr-title { font-weight: bold; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
.lr-buttons { display: flex; gap: 2px; flex-wrap: wrap; justify-content: flex-end; }
.lr-btn { width: 36px; height: 36px; border: 0; background: transparent; color: #fff; padding: 6px; border-radius: 6px; cursor: pointer; }
.lr-btn img, .lr-btn svg { width: 100%; height: 100%; object-fit: contain; fill: currentColor; }
.lr-btn:active { background: rgba(255,255,255,.2); }
.lr-pageno { margin-left: 10px; font-size: 13px; opacity: .85; }
.lr-book-area { position: relative; flex: 1; min-height: 0; margin: 8px; }
.lr-book { position: absolute; inset: 0; }
.lr-book .stf__wrapper { height: 100%; }
.lr-page { background: #fff; }
.lr-leaf { position: absolute; inset: 0; overflow: hidden; background: #fff; }
.lr-pic { position: absolute; inset: 0; width: 100%; height: 100%; object-fit: contain; }
.lr-missing { position: absolute; inset: 0; display: flex; flex-direction: column; align-items: center; justify-content: center; gap: 6px; color: #777; background: #eee; border: 2px dashed #bbb; box-sizing: border-box; font-size: 13px; }
.lr-missing b { font-size: 28px; }
.lr-items { position: absolute; inset: 0; }
.lr-item { position: absolute; overflow: hidden; }
.lr-item img, .lr-item video { width: 100%; height: 100%; object-fit: contain; }
.lr-link { cursor: pointer; }
.lr-links { position: absolute; inset: 0; pointer-events: none; z-index: 2; }
.lr-pagelink { position: absolute; pointer-events: auto; cursor: pointer; }
.lr-pagelink:hover, .lr-pagelink:focus-visible { background: rgba(255,220,0,.25); outline: 1px solid rgba(200,160,0,.8); }
.lr-panel { position: absolute; left: 0; top: 0; bottom: 0; width: min(340px, 88%); background: #fff; color: #222; z-index: 10; display: flex; flex-direction: column; box-shadow: 2px 0 14px rgba(0,0,0,.4); }
.lr-panel[hidden] { display: none; }
.lr-panel-head { display: flex; justify-content: space-between; align-items: center; padding: 6px 10px; font-weight: bold; background: #2d3036; color: #fff; }
.lr-panel > :last-child { overflow: auto; flex: 1; padding: 8px; }
.lr-list { list-style: none; margin: 0; padding: 0; }
.lr-entry { display: flex; justify-content: space-between; width: 100%; border: 0; background: none; padding: 9px 8px; font: inherit; text-align: left; border-bottom: 1px solid #eee; }
.lr-entry-page { opacity: .6; }
.lr-thumbs { display: grid; grid-template-columns: repeat(3, 1fr); gap: 8px; }
.lr-langs .lr-entry { justify-content: flex-start; gap: 8px; align-items: center; }
.lr-flag { width: 24px; height: 16px; object-fit: cover; }
.lr-thumb { border: 1px solid #ccc; background: #fafafa; padding: 2px; display: flex; flex-direction: column; align-items: center; }
.lr-thumb img { width: 100%; aspect-ratio: .7; object-fit: contain; }
.lr-search-form { display: flex; gap: 4px; margin-bottom: 8px; }
.lr-search-form input { flex: 1; min-width: 0; padding: 6px; font-size: 15px; }
.lr-textbtn { padding: 6px 14px; border: 1px solid #888; border-radius: 4px; background: #f4f4f4; font-size: 14px; }
.lr-text { white-space: pre-wrap; }
.lr-zoom { position: absolute; inset: 0; overflow: auto; z-index: 5; background: rgba(30,30,30,.95); touch-action: pan-x pan-y; }
.lr-zoom-row { display: flex; width: max-content; margin: auto; }
.lr-zoom-page { position: relative; flex: none; background: #fff; }
.lr-notice { position: absolute; top: 46px; left: 50%; transform: translateX(-50%); background: rgba(180,30,30,.85); color: #fff; padding: 3px 10px; border-radius: 3px; font-size: 12px; z-index: 11; }
.lr-notice[hidden] { display: none; }
.lr-shade { position: absolute; inset: 0; background: rgba(0,0,0,.6); display: flex; align-items: center; justify-content: center; z-index: 20; }
.lr-dialog { background: #fff; padding: 16px; border-radius: 8px; width: min(320px, 90%); }
.lr-dialog input { width: 100%; box-sizing: border-box; padding: 8px; margin: 8px 0; font-size: 15px; }
.lr-password-msg { color: #b00; min-height: 1.2em; }
`;
