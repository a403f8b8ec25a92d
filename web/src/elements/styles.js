// @ts-check
// The look of page elements. Hover effects apply only inside a live layer
// (lle-live, set by interact.js), so a drawing for editing shows elements at rest.
export const ELEMENT_CSS = `
.lle-layer{position:absolute;left:0;top:0;transform-origin:0 0;pointer-events:none;overflow:hidden}
.lle-el{position:absolute;box-sizing:border-box;pointer-events:auto;transform-origin:50% 50%;contain:layout style}
.lle-el[hidden]{display:none}
.lle-el:focus-visible{outline:2px solid #3b82f6;outline-offset:1px}
.lle-pic{display:block;width:100%;height:100%;object-fit:fill;user-select:none;-webkit-user-drag:none}
.lle-masked{mask-size:100% 100%;-webkit-mask-size:100% 100%;mask-repeat:no-repeat;-webkit-mask-repeat:no-repeat}
.lle-text{white-space:pre-wrap;overflow-wrap:break-word;line-height:1.15;user-select:none;-webkit-user-select:none}
.lle-text.lle-selectable{user-select:text;-webkit-user-select:text;cursor:text}
.lle-text2{margin-top:.3em}
.lle-ch{display:inline-block;white-space:pre}
.lle-butxt{--lle-bubble:#fff;background:var(--lle-bubble);border:2px solid rgba(0,0,0,.35);border-radius:18px;padding:10px 14px}
.lle-butxt::after{content:"";position:absolute;left:24px;bottom:-18px;border:9px solid transparent;border-top-color:var(--lle-bubble);border-left-color:var(--lle-bubble)}
.lle-dytxt{padding:4px}
.lle-el.lle-styled{background:none;border:0;border-radius:0;padding:0;overflow:visible}
.lle-el.lle-styled::after{display:none}
.lle-style-art{position:absolute;left:0;top:0;width:100%;height:100%;display:block;pointer-events:none}
.lle-style-text{display:flex;flex-direction:column;justify-content:center;overflow:hidden}
.lle-styled>.lle-gal-stage,.lle-styled>.lle-video,.lle-styled>.lle-playlist{position:absolute}
.lle-skin-bar{position:absolute}
.lle-skin-bar .lle-gal-step{background:none;color:var(--lle-skin-button,inherit)}
.lle-missing{background:repeating-linear-gradient(45deg,rgba(120,120,120,.18) 0 8px,rgba(120,120,120,.08) 8px 16px);border:1px dashed rgba(90,90,90,.6);display:flex;align-items:center;justify-content:center}
.lle-missing-mark{font:bold 18px sans-serif;color:rgba(60,60,60,.7)}
.lle-youtube,.lle-vim{background:#111}
.lle-embed-play{all:unset;box-sizing:border-box;cursor:pointer;width:100%;height:100%;display:flex;flex-direction:column;align-items:center;justify-content:center;gap:8px;color:#fff;font:600 16px sans-serif;background:linear-gradient(#222,#000)}
.lle-embed-play:focus-visible{outline:2px solid #fff;outline-offset:-4px}
.lle-play-icon{width:0;height:0;border-style:solid;border-width:18px 0 18px 30px;border-color:transparent transparent transparent #fff}
.lle-embed{width:100%;height:100%;border:0;display:block}
.lle-video{display:block;width:100%;height:100%;background:#000;object-fit:contain}
.lle-gal,.lle-snds{background:#1d1d1d;color:#eee;display:flex;flex-direction:column}
.lle-gal-stage{flex:1;min-height:0;position:relative}
.lle-gal-photo{position:absolute;inset:0;object-fit:contain}
.lle-gal-photo[hidden]{display:none}
.lle-gal-bar{display:flex;align-items:center;justify-content:center;gap:12px;padding:4px;font:14px sans-serif}
.lle-gal-step,.lle-track{cursor:pointer;border:0;border-radius:4px;background:rgba(255,255,255,.15);color:inherit;font:inherit;padding:2px 10px}
.lle-gal-step{font-size:20px;line-height:1}
.lle-playlist{display:flex;flex-direction:column;height:100%;font:14px sans-serif}
.lle-audio{width:100%}
.lle-tracks{margin:4px 0;padding:0 0 0 26px;overflow:auto;flex:1}
.lle-track{background:none;text-align:left;padding:2px 4px}
.lle-track.lle-current{font-weight:bold;background:rgba(255,255,255,.15)}
.lle-live .lle-el[data-action]{cursor:pointer}
.lle-live .lle-el[data-hover]{transition:transform .18s ease,filter .18s ease,box-shadow .18s ease}
.lle-live .lle-el[data-hover="1"]:hover{box-shadow:0 0 0 var(--lle-border,3px) var(--lle-border-color,#ff8000)}
.lle-live .lle-el[data-hover="2"]:hover{scale:var(--lle-zoom,1.2);z-index:1}
.lle-live .lle-el[data-hover="3"]:hover{animation:lle-shake .4s linear infinite}
.lle-live .lle-el[data-hover="4"]:hover{filter:drop-shadow(0 0 var(--lle-glow,6px) var(--lle-glow-color,#ffd84d))}
.lle-live .lle-el[data-hover="5"]:hover{filter:brightness(1.35)}
.lle-live .lle-el[data-hover="6"]:hover{filter:drop-shadow(6px 8px 6px rgba(0,0,0,.55))}
@keyframes lle-shake{0%,100%{translate:0 0}25%{translate:-3px 1px}50%{translate:3px -1px}75%{translate:-2px -1px}}
.lle-window-shade{position:fixed;inset:0;background:rgba(0,0,0,.45);display:flex;align-items:center;justify-content:center;z-index:2147483000}
.lle-window{background:#fff;color:#222;border-radius:8px;box-shadow:0 10px 40px rgba(0,0,0,.5);display:flex;flex-direction:column;max-width:94vw;max-height:90vh;font:15px sans-serif}
.lle-window-head{display:flex;align-items:center;gap:8px;padding:8px 10px 8px 14px;border-bottom:1px solid #ddd;font-weight:bold}
.lle-window-title{flex:1;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.lle-window-close{border:0;background:none;font-size:22px;line-height:1;cursor:pointer;padding:0 6px}
.lle-window-body{flex:1;overflow:auto;padding:12px 14px;min-height:0}
.lle-window-body.lle-media{padding:0;background:#000;display:flex}
.lle-window-text{white-space:pre-wrap;overflow-wrap:break-word}
`;
