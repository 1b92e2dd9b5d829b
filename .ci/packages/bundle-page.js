// A page's script that imports the quorlc package, bundled by esbuild for the
// browser: it gives the script it is served the role of the AI harvester and
// sends the saved bytes back (or why it failed).
import { loadQuorlc } from 'quorlc';

async function reroll() {
  const q = await loadQuorlc();
  const bytes = new Uint8Array(await (await fetch('harvester.qcs')).arrayBuffer());
  const script = q.open('harvester.qcs', bytes);
  script.setRole('AI harvester');
  const saved = script.toBytes();
  script.close();
  await fetch('saved', { method: 'POST', body: saved });
}

reroll().catch((error) => fetch('failed', { method: 'POST', body: String(error?.stack ?? error) }));
