// Node's import: index.d.ts, files included.
import { loadQuorlc, QuorlcError, type LoadFailureCode, type QuorlcErrorCode, type Script } from 'quorlc';

const q = await loadQuorlc();
const script: Script = await q.openFile('tank.qcs');
script.setRole('AI harvester');
await script.saveFile('tank.qcs', { asRead: false });
const fromBytes: Script = q.open('tank.qcs', new Uint8Array(0));
await fromBytes.saveFile('copy.qcs');
const error: QuorlcError = new QuorlcError('message', 1);
console.log(error.status, script.role, q.knownIds[0].option);
// Errors as Node's own file errors, with a union of codes.
try {
  await q.openFile('missing.qcs');
} catch (caught) {
  if (caught instanceof QuorlcError) {
    const code: QuorlcErrorCode = caught.code;
    if (caught.code === 'ENOENT' || caught.code === 'QUORLC_NOT_A_SCRIPT') console.log(code, caught.path, caught.syscall);
    // @ts-expect-error: no such code
    if (caught.code === 'ENOTFOUND') console.log(caught.message);
  }
}
const loadCode: LoadFailureCode | null = script.loadFailureCode;
console.log(loadCode, new QuorlcError('message', 4, { code: 'EACCES', path: 'tank.qcs', syscall: 'open' }).code);
