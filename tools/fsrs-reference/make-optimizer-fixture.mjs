// Writes tests/record/data/fsrs-optimizer-reference.json: review logs of synthetic learners whose true
// memory weights are known, with what the reference optimizer (@open-spaced-repetition/binding, pinned
// in package.json) fits to them and how it scores the fitted, the default and the true weights. Run by
// hand:
//   npm ci && node make-optimizer-fixture.mjs
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { computeParameters, FSRSBinding, FSRSBindingItem, FSRSBindingReview } from '@open-spaced-repetition/binding';
import { default_w, generatorParameters } from 'ts-fsrs';

// A small seeded generator, so that the logs are the same on every run.
function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The memory model, long-term only, without rounding: the learner's true memory and the scheduler's.
function model(w) {
  const decay = -w[20];
  const factor = Math.pow(0.9, 1 / decay) - 1;
  const clamp = (x, lo, hi) => Math.min(Math.max(x, lo), hi);
  const d0 = (g) => w[4] - Math.exp((g - 1) * w[5]) + 1;
  return {
    recall: (t, s) => Math.pow(1 + (factor * t) / s, decay),
    interval: (s, retention) => Math.max(1, Math.round((s / factor) * (Math.pow(retention, 1 / decay) - 1))),
    first: (g) => ({ s: Math.max(w[g - 1], 0.1), d: clamp(d0(g), 1, 10) }),
    next(m, t, g) {
      const r = this.recall(t, m.s);
      let s;
      if (g === 1) {
        s = w[11] * Math.pow(m.d, -w[12]) * (Math.pow(m.s + 1, w[13]) - 1) * Math.exp((1 - r) * w[14]);
        s = Math.min(s, m.s);
      } else {
        const hard = g === 2 ? w[15] : 1;
        const easy = g === 4 ? w[16] : 1;
        s = m.s * (1 + Math.exp(w[8]) * (11 - m.d) * Math.pow(m.s, -w[9]) * (Math.exp((1 - r) * w[10]) - 1) * hard * easy);
      }
      const damped = m.d + (-w[6] * (g - 3) * (10 - m.d)) / 9;
      const d = clamp(w[7] * d0(4) + (1 - w[7]) * damped, 1, 10);
      return { s: clamp(s, 0.001, 36500), d };
    },
  };
}

// A learner who meets `newPerDay` new cards a day, reviews each card some days after the default
// schedule says (up to 40 % late), and recalls as the true weights say. Grades: Again when forgotten,
// else mostly Good, sometimes Hard or Easy. Returns each card's reviews as [day, grade].
function simulate(trueWeights, reviews, newPerDay, seed) {
  const random = mulberry32(seed);
  const truth = model(trueWeights);
  const scheduler = model(default_w);
  const cards = [];
  let count = 0;
  for (let day = 0; count < reviews; ++day) {
    for (let i = 0; i < newPerDay; ++i) cards.push({ log: [], truth: null, sched: null, last: day, due: day });
    for (const card of cards) {
      if (card.due !== day || count >= reviews) continue;
      const t = day - card.last;
      let grade;
      if (!card.truth) {
        const u = random();
        grade = u < 0.3 ? 1 : u < 0.4 ? 2 : u < 0.95 ? 3 : 4;
      } else {
        const remembered = random() < truth.recall(t, card.truth.s);
        const u = random();
        grade = !remembered ? 1 : u < 0.1 ? 2 : u < 0.92 ? 3 : 4;
      }
      card.truth = card.truth ? truth.next(card.truth, t, grade) : truth.first(grade);
      card.sched = card.sched ? scheduler.next(card.sched, t, grade) : scheduler.first(grade);
      card.log.push([day, grade]);
      card.last = day;
      const interval = scheduler.interval(card.sched.s, 0.9);
      card.due = day + interval + Math.floor(random() * 0.4 * interval + random());
      ++count;
    }
  }
  return cards.filter((c) => c.log.length > 0).map((c) => c.log);
}

// One item per review after a card's first: the reviews up to it, as days since the review before.
// Items in the order of their last review's day, then of the cards (the optimizer weighs later ones more).
function items(cards) {
  const keyed = [];
  cards.forEach((log, card) => {
    for (let i = 1; i < log.length; ++i) keyed.push({ day: log[i][0], card, i, log });
  });
  keyed.sort((a, b) => a.day - b.day || a.card - b.card || a.i - b.i);
  return keyed.map(({ i, log }) =>
    new FSRSBindingItem(log.slice(0, i + 1).map(([day, g], k) => new FSRSBindingReview(g, k === 0 ? 0 : day - log[k - 1][0]))));
}

const evaluate = (weights, set) => {
  const { logLoss, rmseBins } = new FSRSBinding(weights).evaluate(set);
  return { logLoss, rmseBins };
};

// A learner's true weights: the defaults, each scaled by 0.6 to 1.4, clipped as the scheduler clips.
function learnerWeights(seed) {
  const random = mulberry32(seed);
  const w = default_w.map((x) => x * (0.6 + 0.8 * random()));
  return [...generatorParameters({ w, enable_short_term: false }).w];
}

const learners = [
  { name: 'a learner with 2,000 reviews', reviews: 2000, newPerDay: 5, seed: 11 },
  { name: 'a learner with 10,000 reviews', reviews: 10000, newPerDay: 15, seed: 23 },
  { name: 'a learner with 50,000 reviews', reviews: 50000, newPerDay: 40, seed: 37 },
];

const logs = [];
for (const learner of learners) {
  const trueWeights = learnerWeights(learner.seed);
  const cards = simulate(trueWeights, learner.reviews, learner.newPerDay, learner.seed + 1);
  // Every fifth card is held out of training, to judge the fit on reviews it has not seen.
  const train = items(cards.filter((_, i) => i % 5 !== 4));
  const heldOut = items(cards.filter((_, i) => i % 5 === 4));
  const fitted = await computeParameters(train, { enableShortTerm: false, numRelearningSteps: 0 });
  // Without the predictions of second reviews, which the reference screens for outliers before scoring.
  const later = train.filter((item) => item.reviews.length > 2);
  logs.push({
    name: learner.name,
    trueWeights,
    reference: {
      weights: fitted,
      train: { fitted: evaluate(fitted, train), defaults: evaluate(default_w, train), true: evaluate(trueWeights, train) },
      trainLater: { fitted: evaluate(fitted, later), defaults: evaluate(default_w, later), true: evaluate(trueWeights, later) },
      heldOut: { fitted: evaluate(fitted, heldOut), defaults: evaluate(default_w, heldOut), true: evaluate(trueWeights, heldOut) },
    },
    trainItems: train.length,
    heldOutItems: heldOut.length,
    // Each card's reviews as a flat list: day, grade, day, grade...
    cards: cards.map((log) => log.flat()),
  });
  console.log(learner.name, JSON.stringify(logs.at(-1).reference));
}

const out = {
  generator: 'synthetic learners, fitted by @open-spaced-repetition/binding 0.5.0, long-term only (tools/fsrs-reference)',
  heldOut: 'every fifth card (index % 5 == 4)',
  defaultWeights: default_w,
  logs,
};
const here = dirname(fileURLToPath(import.meta.url));
const path = join(here, '..', '..', 'tests', 'record', 'data', 'fsrs-optimizer-reference.json');
// One card to a line.
const text = JSON.stringify(out, null, 1).replace(/\[\n\s+(-?[0-9.e-]+,\n\s+)*-?[0-9.e-]+\n\s+\]/g, (list) =>
  JSON.stringify(JSON.parse(list)));
writeFileSync(path, text + '\n');
console.log(`wrote ${logs.length} logs to ${path}`);
