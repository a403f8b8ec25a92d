// @ts-check
// Reads the ZIP archive at the tail of a standalone SWF: the SWF, then the ZIP,
// then the ZIP's length as 4 bytes big-endian. Entries are stored; deflated
// entries are inflated where the browser can.
export function zipTail(bytes) {
  if (!bytes || bytes.length < 30) return null;
  const n = bytes.length;
  const declared = (bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (bytes[7] << 24)) >>> 0;
  const zipLen = ((bytes[n - 4] << 24) | (bytes[n - 3] << 16) | (bytes[n - 2] << 8) | bytes[n - 1]) >>> 0;
  const start = n - 4 - zipLen;
  if (zipLen < 22 || start < 8) return null;
  if (bytes[start] !== 0x50 || bytes[start + 1] !== 0x4b) return null;
  // A compressed movie's declared length is its inflated size: only the tail decides.
  if (bytes[0] === 0x46 && declared > start) return null;
  return bytes.subarray(start, n - 4);
}

const u16 = (b, o) => b[o] | (b[o + 1] << 8);
const u32 = (b, o) => (b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (b[o + 3] << 24)) >>> 0;

export function readZip(zip) {
  let eocd = -1;
  for (let i = zip.length - 22; i >= Math.max(0, zip.length - 22 - 65535); i--) {
    if (u32(zip, i) === 0x06054b50) {
      eocd = i;
      break;
    }
  }
  if (eocd < 0) throw new Error('not a ZIP archive');
  const count = u16(zip, eocd + 10);
  let p = u32(zip, eocd + 16);
  const entries = new Map();
  for (let k = 0; k < count && p + 46 <= zip.length; k++) {
    if (u32(zip, p) !== 0x02014b50) break;
    const method = u16(zip, p + 10);
    const csize = u32(zip, p + 20);
    const nameLen = u16(zip, p + 28);
    const extraLen = u16(zip, p + 30);
    const commentLen = u16(zip, p + 32);
    const local = u32(zip, p + 42);
    const name = new TextDecoder().decode(zip.subarray(p + 46, p + 46 + nameLen)).replace(/\\/g, '/');
    p += 46 + nameLen + extraLen + commentLen;
    if (name.endsWith('/') || u32(zip, local) !== 0x04034b50) continue;
    const dataStart = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
    entries.set(name.replace(/^\.\//, ''), { method, data: zip.subarray(dataStart, dataStart + csize) });
  }
  return entries;
}

export async function entryBytes(entry) {
  if (entry.method === 0) return entry.data;
  if (entry.method === 8) {
    const ds = new DecompressionStream('deflate-raw');
    return new Uint8Array(await new Response(new Blob([entry.data]).stream().pipeThrough(ds)).arrayBuffer());
  }
  throw new Error('unsupported ZIP method');
}
