// Node's import: index.d.ts, files included.
import { loadQuorlc, QuorlcError, type Script } from 'quorlc';

const q = await loadQuorlc();
const script: Script = await q.openFile('tank.qcs');
script.setRole('AI harvester');
await script.saveFile('tank.qcs', { asRead: false });
const fromBytes: Script = q.open('tank.qcs', new Uint8Array(0));
await fromBytes.saveFile('copy.qcs');
const error: QuorlcError = new QuorlcError('message', 1);
console.log(error.status, script.role, q.knownIds[0].option);
