// Node's require(): index.d.cts, files included.
import quorlc = require('quorlc');

quorlc.loadQuorlc().then(async (q) => {
  const script = await q.openFile('tank.qcs');
  await script.saveFile('tank.qcs');
  const error: unknown = new Error();
  if (error instanceof quorlc.QuorlcError) console.log(error.status, script.idText);
});
