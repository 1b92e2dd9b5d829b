// reroll.mjs through require(): the package's CommonJS entry.
// Usage: node reroll.cjs SCRIPT SAVED
const { loadQuorlc } = require('quorlc');

loadQuorlc().then(async (q) => {
  const script = await q.openFile(process.argv[2]);
  script.setRole('AI harvester');
  await script.saveFile(process.argv[3]);
  script.close();
  console.log(`  library ${q.version}`);
});
