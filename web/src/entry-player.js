// @ts-check
import { start, Player } from './player/main.js';
import { readSwf, renderSwf } from './core/swf.js';
import { bookCheckValue, mobileCheckToken } from './core/check.js';

globalThis.Leafline = { start, Player, readSwf, renderSwf, bookCheckValue, mobileCheckToken };
