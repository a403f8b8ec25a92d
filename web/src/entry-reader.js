// @ts-check
import { start, Reader } from './reader/reader.js';
import { mobileCheckToken } from './core/check.js';

globalThis.LeaflineReader = { start, Reader, mobileCheckToken };
