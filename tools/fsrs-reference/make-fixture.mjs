// Writes tests/record/data/fsrs-reference.json: fixed review logs fed through the reference scheduler
// (ts-fsrs, pinned in package.json), with the state after each review. Run by hand:
//   npm ci && node make-fixture.mjs
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createEmptyCard, fsrs, generatorParameters, Rating, default_w, FSRSVersion } from 'ts-fsrs';

const HOUR = 3600 * 1000;
const DAY = 24 * HOUR;
const grades = { A: Rating.Again, H: Rating.Hard, G: Rating.Good, E: Rating.Easy };

// A log is a string of steps separated by spaces: a grade letter (A, H, G, E) then when it comes after
// the previous review: "@" and hours ("G@2" two hours later), or "*" and a multiple of the interval
// the previous review scheduled ("G*1" on the due date, "A*3" three intervals late). The first step
// names only its grade.
const logs = [
  { name: 'good on each due date', log: 'G G*1 G*1 G*1 G*1 G*1 G*1 G*1' },
  { name: 'again first, then good', log: 'A G@20 G*1 G*1 G*1 G*1' },
  { name: 'again and good, varied gaps', log: 'G A@30 G@2 G*1 A*2 G@49 G*1 A*0.5 G@24 G*1.5' },
  { name: 'same-day reviews', log: 'G G@1 G@3 A@1 G@2 G@1 A@24 A@2 G@1' },
  { name: 'across midnight', start: '2026-03-10T23:30:00Z', log: 'G G@1 A@23.5 G@0.25 G@47 G@25' },
  { name: 'late at night then early', start: '2026-03-10T00:10:00Z', log: 'G G@23.7 G@0.4 G@71 A@1' },
  { name: 'long overdue', log: 'G G*1 G@9600 A@24 G@17000 G*1' },
  { name: 'forgotten again and again', log: 'A A@24 A@48 A@72 A@96 G@24 A*1 A*1 G*1' },
  { name: 'hard and easy', log: 'H H*1 E*1 G*1 H*2 E@5 A*1 E*1 H*0.5' },
  { name: 'easy first', log: 'E E*1 E*1 G*1 A*1 G*1' },
  { name: 'hard first', log: 'H G*1 A@3 H*1 E*1' },
  { name: 'many good reviews reach the maximum', log: 'E E*1 E*1 E*1 E*1 E*1 E*1 E*1 E*1 E*1 E*1 E*1 E*1' },
  // Forgetting a weak card after months raises the predicted stability above the old one: the old one caps it.
  { name: 'low stability forgotten after a long gap', log: 'A A@2400 G@24 A@9000 A@30000 H@5000' },
  { name: 'hard then forgotten after a year', log: 'H A@8760 E@700 A@20000' },
];

const cases = [];
const defaultStart = '2026-01-05T09:30:00Z';
// Weights of a learner unlike the default one, for the constructor that takes weights.
const otherWeights = default_w.map((w, i) => w * (1 + 0.2 * Math.sin(1.7 * i + 0.3)));
// Weights beyond the model's bounds, which the scheduler clips before use: each one far below or far above.
const wildWeights = default_w.map((w, i) => (i % 3 === 0 ? -50 : i % 3 === 1 ? 50 : w * 7));
const lowWeights = default_w.map((w, i) => (i % 2 === 0 ? -1 : w));

function run(retention, w, entry) {
  const params = generatorParameters({
    request_retention: retention,
    enable_short_term: false,
    enable_fuzz: false,
    ...(w ? { w } : {}),
  });
  const scheduler = fsrs(params);
  const start = new Date(entry.start ?? defaultStart);
  let card = createEmptyCard(start);
  let now = start;
  const reviews = [];
  for (const [index, step] of entry.log.split(' ').entries()) {
    const grade = grades[step[0]];
    if (index > 0) {
      const amount = Number(step.slice(2));
      const gap = step[1] === '@' ? amount * HOUR : amount * card.scheduled_days * DAY;
      now = new Date(card.last_review.getTime() + Math.round(gap / 1000) * 1000);
    }
    const before = index > 0 ? scheduler.get_retrievability(card, now, false) : 0;
    card = scheduler.next(card, now, grade).card;
    reviews.push({
      grade,
      at: Math.round(now.getTime() / 1000),
      recallBefore: before,
      stability: card.stability,
      difficulty: card.difficulty,
      scheduledDays: card.scheduled_days,
      due: Math.round(card.due.getTime() / 1000),
      reps: card.reps,
      lapses: card.lapses,
    });
  }
  // `givenWeights` are as handed to the scheduler; `weights` as it uses them, clipped to their bounds.
  return {
    name: entry.name,
    retention,
    ...(w ? { givenWeights: w, weights: [...scheduler.parameters.w] } : {}),
    reviews,
  };
}

for (const retention of [0.9, 0.8])
  for (const entry of logs) cases.push(run(retention, null, entry));
for (const entry of [...logs.slice(0, 4), logs[12]]) cases.push(run(0.95, null, entry));
for (const entry of [...logs.slice(0, 4), logs[12]]) cases.push(run(0.97, null, entry));
for (const entry of [...logs.slice(0, 4), logs[12]]) cases.push(run(0.9, otherWeights, entry));
for (const entry of [logs[0], logs[2], logs[12], logs[13]]) cases.push(run(0.9, wildWeights, entry));
for (const entry of [logs[2], logs[12], logs[13]]) cases.push(run(0.85, lowWeights, entry));

const out = {
  generator: `ts-fsrs ${FSRSVersion}, long-term scheduling, no fuzz (tools/fsrs-reference)`,
  defaultWeights: default_w,
  maximumInterval: generatorParameters().maximum_interval,
  cases,
};
const here = dirname(fileURLToPath(import.meta.url));
const path = join(here, '..', '..', 'tests', 'record', 'data', 'fsrs-reference.json');
// One review to a line, so that a change of the reference shows as a readable difference.
const text = JSON.stringify(out, null, 1).replace(/\{\n\s+"grade"[^}]*\}/g, (review) =>
  JSON.stringify(JSON.parse(review)));
writeFileSync(path, text.replace(/\[\n\s+(-?[0-9.e-]+,\n\s+)*-?[0-9.e-]+\n\s+\]/g, (list) =>
  JSON.stringify(JSON.parse(list))) + '\n');
console.log(`wrote ${cases.length} cases to ${path}`);
