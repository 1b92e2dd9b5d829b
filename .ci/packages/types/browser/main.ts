// A bundler's browser build: browser.d.ts, everything but the files.
import { loadQuorlc, QuorlcError, type QuorlcOwnErrorCode, type Script } from 'quorlc';

const q = await loadQuorlc();
const script: Script = q.open('tank.qcs', new ArrayBuffer(0));
script.setRole('AI harvester');
const bytes: Uint8Array = script.toBytes({ asRead: true });
// @ts-expect-error: no files in a browser
await q.openFile('tank.qcs');
// @ts-expect-error: no files in a browser
await script.saveFile('tank.qcs');
console.log(bytes.length, new QuorlcError('message', 1).status, script.loadFailure);
const own: QuorlcOwnErrorCode = 'QUORLC_UNKNOWN_ROLE';
console.log(own === new QuorlcError('message', 1, { code: own }).code, script.loadFailureCode);
