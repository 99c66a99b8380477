// Lays out every DIR/*.graph.json with ELK layered (elkjs) and dagre (@dagrejs/dagre) and writes
// DIR/<graph>.<engine>-<mode>.layout.json: node top-left corners, edge polylines and the median time of
// warm runs (one run to warm up, then up to seven within the time budget), node start-up excluded.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
// PEERS (default "elk dagre") names the engines to run; only those need to be installed.
const peers = (process.env.PEERS || 'elk dagre').split(/\s+/);
const ELK = peers.includes('elk') ? require('elkjs/lib/elk.bundled.js') : null;
const dagre = peers.includes('dagre') ? require('@dagrejs/dagre') : null;

const dir = process.argv[2];
const budgetMs = Number(process.env.PEER_BUDGET_MS || 20000);
const rankSpacing = 300;
const nodeGap = 80;

const resolvePort = (port, height) => (port >= 0 ? port : height / 2);

async function medianMs(run) {
  await run();
  const times = [];
  const start = performance.now();
  while (times.length < 7 && (times.length === 0 || performance.now() - start < budgetMs)) {
    const begin = performance.now();
    await run();
    times.push(performance.now() - begin);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

function elkGraph(graph, seeded) {
  const options = {
    'elk.algorithm': 'layered',
    'elk.direction': 'RIGHT',
    'elk.edgeRouting': 'POLYLINE',
    'elk.spacing.nodeNode': String(nodeGap),
    'elk.layered.spacing.nodeNodeBetweenLayers': String(nodeGap),
    'elk.layered.nodePlacement.strategy': 'BRANDES_KOEPF',
  };
  if (seeded) {
    options['elk.layered.cycleBreaking.strategy'] = 'INTERACTIVE';
    options['elk.layered.layering.strategy'] = 'INTERACTIVE';
    options['elk.layered.crossingMinimization.strategy'] = 'INTERACTIVE';
  }
  const children = graph.vertices.map(([width, height, rank, order], i) => ({
    id: `n${i}`, width, height, ports: [],
    layoutOptions: { 'elk.portConstraints': 'FIXED_POS' },
    ...(seeded ? { x: rank * rankSpacing, y: order * 100 } : {}),
  }));
  const edges = graph.edges.map(([from, to, fromPort, toPort, primary], k) => {
    const source = children[from];
    const target = children[to];
    source.ports.push({ id: `p${k}s`, x: source.width, y: resolvePort(fromPort, source.height), width: 0, height: 0,
      layoutOptions: { 'elk.port.side': 'EAST' } });
    target.ports.push({ id: `p${k}t`, x: 0, y: resolvePort(toPort, target.height), width: 0, height: 0,
      layoutOptions: { 'elk.port.side': 'WEST' } });
    return { id: `e${k}`, sources: [`p${k}s`], targets: [`p${k}t`],
      layoutOptions: primary ? { 'elk.layered.priority.straightness': '10' } : {} };
  });
  return { id: 'root', layoutOptions: options, children, edges };
}

async function runElk(graph, seeded) {
  const elk = new ELK();
  let result;
  const ms = await medianMs(async () => { result = await elk.layout(elkGraph(graph, seeded)); });
  const nodes = result.children.map((n) => [n.x, n.y]);
  const byId = new Map(result.edges.map((e) => [e.id, e]));
  const edges = graph.edges.map((_, k) => {
    const section = (byId.get(`e${k}`).sections || [])[0];
    if (!section) return [];
    return [section.startPoint, ...(section.bendPoints || []), section.endPoint].flatMap((p) => [p.x, p.y]);
  });
  return { engine: 'elk', mode: seeded ? 'seeded' : 'unseeded', ms, nodes, edges };
}

function dagreGraph(graph) {
  const g = new dagre.graphlib.Graph({ multigraph: true });
  g.setGraph({ rankdir: 'LR', nodesep: nodeGap, ranksep: nodeGap });
  g.setDefaultEdgeLabel(() => ({}));
  graph.vertices.forEach(([width, height], i) => g.setNode(String(i), { width, height }));
  graph.edges.forEach(([from, to, , , primary], k) => g.setEdge(String(from), String(to), { weight: primary ? 10 : 1 }, `e${k}`));
  return g;
}

async function runDagre(graph) {
  let g;
  const times = [];
  // dagre changes the graph it lays out: each run gets a fresh one, built outside the timed part.
  const once = () => { g = dagreGraph(graph); const begin = performance.now(); dagre.layout(g); return performance.now() - begin; };
  once();
  const start = performance.now();
  while (times.length < 7 && (times.length === 0 || performance.now() - start < budgetMs)) times.push(once());
  times.sort((a, b) => a - b);
  const nodes = graph.vertices.map(([width, height], i) => { const n = g.node(String(i)); return [n.x - width / 2, n.y - height / 2]; });
  const edges = graph.edges.map(([from, to], k) => (g.edge({ v: String(from), w: String(to), name: `e${k}` }).points || []).flatMap((p) => [p.x, p.y]));
  return { engine: 'dagre', mode: 'unseeded', ms: times[Math.floor(times.length / 2)], nodes, edges };
}

const files = readdirSync(dir).filter((f) => f.endsWith('.graph.json')).sort();
for (const file of files) {
  const graph = JSON.parse(readFileSync(join(dir, file), 'utf8'));
  const runs = [...(ELK ? [() => runElk(graph, true), () => runElk(graph, false)] : []), ...(dagre ? [() => runDagre(graph)] : [])];
  for (const run of runs) {
    const layout = { graph: graph.name, ...(await run()) };
    writeFileSync(join(dir, `${graph.name}.${layout.engine}-${layout.mode}.layout.json`), JSON.stringify(layout));
    console.log(`${layout.engine} ${layout.mode}: ${graph.name} ${layout.ms.toFixed(1)} ms`);
  }
}
