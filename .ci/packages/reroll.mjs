// Opens a script, gives it the role of the AI harvester and saves it under
// another name, through the installed quorlc package.
// Usage: node reroll.mjs SCRIPT SAVED
import { loadQuorlc } from 'quorlc';

const q = await loadQuorlc();
const script = await q.openFile(process.argv[2]);
script.setRole('AI harvester');
await script.saveFile(process.argv[3]);
script.close();
console.log(`  library ${q.version}`);
