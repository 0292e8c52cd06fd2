/*
 * Fits the memory model's weights to recorded reviews and advises on a retention. Review entries
 * are grouped into cards, thinned into training sequences, and replayed by one templated model
 * that runs on plain doubles for scoring and on Dual numbers for training, where each value
 * carries its derivatives by the weights. Training starts from the defaults with fitted first
 * stabilities, then takes Adam steps over shuffled cards, clipping the weights after each step.
 * The retention advice is separate: it simulates a year of reviews for each candidate and compares
 * the cost per remembered card.
 */
#include "record/FsrsOptimizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <tuple>

namespace {

constexpr int kWeights = 21;
// A review needs both a later day and this gap after the last kept one to enter a training
// sequence.
constexpr int64_t kMinimumGapMs = 8LL * 3600 * 1000;
// The same limits as the scheduler's, so training and scheduling clamp stability alike.
constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;

// A value with its derivatives by each weight (forward-mode differentiation).
struct Dual {
  double v = 0;
  std::array<double, kWeights> d{};

  Dual() = default;
  // Implicit, so that constants mix with Duals in the model's formulas; the derivatives stay zero.
  Dual(double value) : v(value) {}  // NOLINT: a constant
  // Seeds weight `index` with derivative 1 by itself, from which the operators below carry it
  // through each formula.
  static Dual Variable(double value, int index) {
    Dual x(value);
    x.d[index] = 1;
    return x;
  }
};

// The chain rule for a function of one operand: `value` is the result and `slope` the function's
// derivative at a.v.
inline Dual Chain(const Dual& a, double value, double slope) {
  Dual out(value);
  for (int i = 0; i < kWeights; ++i) out.d[i] = slope * a.d[i];
  return out;
}
inline Dual operator+(const Dual& a, const Dual& b) {
  Dual out(a.v + b.v);
  for (int i = 0; i < kWeights; ++i) out.d[i] = a.d[i] + b.d[i];
  return out;
}
inline Dual operator-(const Dual& a, const Dual& b) {
  Dual out(a.v - b.v);
  for (int i = 0; i < kWeights; ++i) out.d[i] = a.d[i] - b.d[i];
  return out;
}
inline Dual operator*(const Dual& a, const Dual& b) {
  Dual out(a.v * b.v);
  for (int i = 0; i < kWeights; ++i) out.d[i] = a.d[i] * b.v + a.v * b.d[i];
  return out;
}
inline Dual operator/(const Dual& a, const Dual& b) {
  // The quotient rule in the form (a' - q b') / b, which reuses the quotient.
  const double q = a.v / b.v;
  Dual out(q);
  for (int i = 0; i < kWeights; ++i) out.d[i] = (a.d[i] - q * b.d[i]) / b.v;
  return out;
}
inline Dual operator+(const Dual& a, double b) { return Chain(a, a.v + b, 1); }
inline Dual operator+(double a, const Dual& b) { return Chain(b, a + b.v, 1); }
inline Dual operator-(const Dual& a, double b) { return Chain(a, a.v - b, 1); }
inline Dual operator-(double a, const Dual& b) { return Chain(b, a - b.v, -1); }
inline Dual operator-(const Dual& a) { return Chain(a, -a.v, -1); }
inline Dual operator*(const Dual& a, double b) { return Chain(a, a.v * b, b); }
inline Dual operator*(double a, const Dual& b) { return Chain(b, a * b.v, a); }
inline Dual operator/(const Dual& a, double b) { return Chain(a, a.v / b, 1 / b); }
inline Dual operator/(double a, const Dual& b) { return Chain(b, a / b.v, -a / (b.v * b.v)); }
inline Dual exp(const Dual& a) {
  const double e = std::exp(a.v);
  return Chain(a, e, e);
}
inline Dual log(const Dual& a) { return Chain(a, std::log(a.v), 1 / a.v); }
// x^y with both varying: e^(y ln x).
inline Dual pow(const Dual& x, const Dual& y) {
  // Needs x above 0 for the logarithm. The model's bases meet this: stability and difficulty are
  // clamped to positive ranges, and the others are 1 plus something not negative.
  const double lx = std::log(x.v);
  const double p = std::pow(x.v, y.v);
  Dual out(p);
  for (int i = 0; i < kWeights; ++i) out.d[i] = p * (y.d[i] * lx + y.v * x.d[i] / x.v);
  return out;
}
inline Dual pow(double x, const Dual& y) {
  const double p = std::pow(x, y.v);
  return Chain(y, p, p * std::log(x));
}
// The two overloads let the templated code branch on the plain number whether T is double or Dual.
inline double Value(const Dual& a) { return a.v; }
inline double Value(double a) { return a; }

// Below `low` or above `high`, the bound itself, which no weight moves.
template <typename T>
T Clamp(const T& x, double low, double high) {
  if (Value(x) < low) return T(low);
  if (Value(x) > high) return T(high);
  return x;
}

using std::exp;
using std::log;
using std::pow;

// The memory model without the scheduler's rounding, as it is trained; T is double or Dual.
template <typename T>
struct Model {
  // Held by reference, so the array must outlive the model and stay unchanged while it is used;
  // decay and factor are computed just once.
  const std::array<T, kWeights>& w;
  // Must stay declared before `factor`, whose initializer reads it: members are initialized in
  // declaration order.
  T decay;
  T factor;

  explicit Model(const std::array<T, kWeights>& weights)
      : w(weights), decay(-weights[20]), factor(pow(0.9, 1 / decay) - 1) {}

  // At elapsedDays equal to s the base is 1 + factor, which is 0.9^(1/decay), so the result is
  // 0.9. At 0 days it is 1.
  T Recall(double elapsedDays, const T& s) const { return pow(1 + factor * elapsedDays / s, decay); }

  T InitDifficulty(int g) const { return w[4] - exp((g - 1) * w[5]) + 1; }

  // Sets both outputs from the first grade alone. A stability raised to 0.1 becomes a constant, so
  // that prediction then passes no gradient to its weight.
  void First(int g, T* s, T* d) const {
    *s = Value(w[g - 1]) < 0.1 ? T(0.1) : w[g - 1];
    *d = Clamp(InitDifficulty(g), 1, 10);
  }

  // `r`: the predicted recall at this review.
  void Next(int g, const T& r, T* s, T* d) const {
    T next;
    if (g == 1) {
      next = w[11] * pow(*d, -w[12]) * (pow(*s + 1, w[13]) - 1) * exp((1 - r) * w[14]);
      // Forgetting never raises stability (nor keeps more of it than the same-day weights allow).
      const T cap = *s / exp(w[17] * w[18]);
      if (Value(next) > Value(cap)) next = cap;
    } else {
      // Good takes this gain as it is; Hard and Easy scale it below. A recall of 1 makes the gain
      // 0.
      T gain = exp(w[8]) * (11 - *d) * pow(*s, -w[9]) * (exp((1 - r) * w[10]) - 1);
      if (g == 2) gain = gain * w[15];
      if (g == 4) gain = gain * w[16];
      next = *s * (1 + gain);
    }
    // Reads the old difficulty, which the stability formulas above also needed, so *d may be
    // overwritten only from here on.
    const T damped = *d + (-w[6] * static_cast<double>(g - 3)) * (10 - *d) / 9;
    *d = Clamp(w[7] * InitDifficulty(4) + (1 - w[7]) * damped, 1, 10);
    *s = Clamp(next, kMinStability, kMaxStability);
  }
};

// Predicted recall kept inside (0, 1) so that the log loss stays finite.
template <typename T>
T Bounded(const T& r) {
  // The largest loss for a single prediction is thus -ln(1e-7), about 16.1.
  return Clamp(r, 1e-7, 1 - 1e-7);
}

// Walks one card's reviews and hands each prediction (recall predicted, recalled or not, its index in
// the card) to `use`.
template <typename T, typename Use>
void Predict(const Model<T>& model, const ModelSequence& sequence, Use&& use) {
  if (sequence.empty()) return;
  T s, d;
  model.First(sequence[0].grade, &s, &d);
  // Starts at 1 because the first review has nothing before it to predict from.
  for (size_t i = 1; i < sequence.size(); ++i) {
    const ModelReview& review = sequence[i];
    // Recall is predicted before the state takes in this review's grade; otherwise the prediction
    // would already know its answer. The state update gets the unbounded value.
    const T r = model.Recall(review.elapsedDays, s);
    use(Bounded(r), review.grade > 1, i);
    model.Next(review.grade, r, &s, &d);
  }
}

// The weight of each prediction, by card and index, as the reference weighs them: first the predictions
// of second reviews, by the first grade, then the days between, then day; then all later ones by day;
// from 0.25 for the first to 1 for the last, on a cubic (recent reviews count most).
// With `laterOnly`, second reviews are left out.
std::vector<std::vector<double>> PredictionWeights(const std::vector<ModelSequence>& sequences, bool laterOnly = false) {
  struct Item {
    bool later;
    int32_t firstGrade;
    int32_t elapsed;
    int64_t day;
    size_t card;
    size_t index;
  };
  std::vector<Item> items;
  for (size_t c = 0; c < sequences.size(); ++c)
    for (size_t i = laterOnly ? 2 : 1; i < sequences[c].size(); ++i) {
      const bool later = i > 1;
      // Later reviews carry zeros for first grade and elapsed days, so among themselves they sort
      // by day.
      items.push_back({later, later ? 0 : sequences[c][0].grade, later ? 0 : sequences[c][1].elapsedDays,
                       sequences[c][i].day, c, i});
    }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // Card and index make each key unique, so the order, and with it the weights, does not depend
    // on how std::sort treats ties.
    return std::tie(a.later, a.firstGrade, a.elapsed, a.day, a.card, a.index) <
           std::tie(b.later, b.firstGrade, b.elapsed, b.day, b.card, b.index);
  });
  std::vector<std::vector<double>> weights(sequences.size());
  // Entries not listed above, such as each card's first review, keep weight 0.
  for (size_t c = 0; c < sequences.size(); ++c) weights[c].resize(sequences[c].size(), 0);
  // A single item would otherwise divide 0 by 0; with 1 here it gets weight 0.25.
  const double last = items.size() > 1 ? static_cast<double>(items.size() - 1) : 1;
  for (size_t k = 0; k < items.size(); ++k) {
    const double x = static_cast<double>(k) / last;
    // Three items have x of 0, 0.5 and 1, and so weights of 0.25, 0.34375 and 1.
    weights[items[k].card][items[k].index] = 0.25 + 0.75 * x * x * x;
  }
  return weights;
}

int64_t Predictions(const std::vector<ModelSequence>& sequences) {
  int64_t n = 0;
  for (const ModelSequence& s : sequences) n += s.empty() ? 0 : static_cast<int64_t>(s.size()) - 1;
  return n;
}

int64_t Reviews(const std::vector<ModelSequence>& sequences) {
  int64_t n = 0;
  for (const ModelSequence& s : sequences) n += static_cast<int64_t>(s.size());
  return n;
}

// The first stability of each first grade, from the second reviews of the cards that began with it:
// the stability whose forgetting curve best predicts them, drawn a little towards the default where
// there are few; then ordered so that a better first grade never means a lower stability.
void FitFirstStabilities(const std::vector<ModelSequence>& sequences, FsrsWeights* w) {
  std::array<std::vector<std::pair<double, bool>>, 4> seconds;
  for (const ModelSequence& s : sequences)
    if (s.size() >= 2) seconds[s[0].grade - 1].push_back({s[1].elapsedDays, s[1].grade > 1});
  // Only the curve's decay and factor are used here, so the first stabilities still to be fitted
  // do not affect it.
  const Model<double> model(*w);
  std::array<double, 4> logS{};
  std::array<double, 4> count{};
  for (int g = 0; g < 4; ++g) {
    // The search runs on the logarithm of stability, which keeps it positive and makes the penalty
    // measure ratios: half and double the default cost the same.
    const double prior = std::log(std::max((*w)[g], 0.1));
    count[g] = static_cast<double>(seconds[g].size());
    if (seconds[g].empty()) {
      logS[g] = prior;
      continue;
    }
    auto loss = [&](double x) {
      const double s = std::exp(x);
      double sum = 0;
      for (const auto& [t, recalled] : seconds[g]) {
        const double r = Bounded(model.Recall(t, s));
        sum -= recalled ? std::log(r) : std::log(1 - r);
      }
      return sum + (x - prior) * (x - prior);  // about one review's worth of the default
    };
    // Golden-section search for the minimum on 0.1 to 100 days.
    double a = std::log(0.1), b = std::log(100.0);
    // About 0.618. With this ratio, one of the two inner points of the old interval is an inner
    // point of the new one, so each step needs just one new loss.
    const double phi = (std::sqrt(5.0) - 1) / 2;
    double c = b - phi * (b - a), e = a + phi * (b - a);
    double fc = loss(c), fe = loss(e);
    // Sixty steps shrink the starting width of about 6.9 to around 2e-12.
    for (int i = 0; i < 60; ++i) {
      if (fc < fe) {
        // The minimum is taken to lie left of e. The assignments run in order: e and its loss must
        // take over c's before c is moved.
        b = e, e = c, fe = fc, c = b - phi * (b - a), fc = loss(c);
      } else {
        a = c, c = e, fc = fe, e = a + phi * (b - a), fe = loss(e);
      }
    }
    logS[g] = (a + b) / 2;
  }
  // Pool adjacent grades out of order, weighted by their reviews (one for a grade with none).
  std::vector<std::tuple<double, double, int>> blocks;  // mean, weight, grades pooled
  for (int g = 0; g < 4; ++g) {
    blocks.emplace_back(logS[g], count[g] + 1, 1);
    // Repeats, because a merged mean can fall below the block before it. Means 2 and 1 with
    // weights 1 and 3 merge to (2 + 3) / 4 = 1.25.
    while (blocks.size() >= 2 && std::get<0>(blocks[blocks.size() - 2]) > std::get<0>(blocks.back())) {
      // Copied by value, since pop_back destroys the element.
      const auto [m2, w2, n2] = blocks.back();
      blocks.pop_back();
      auto& [m1, w1, n1] = blocks.back();
      // The mean is updated first because it needs the old w1.
      m1 = (m1 * w1 + m2 * w2) / (w1 + w2), w1 += w2, n1 += n2;
    }
  }
  // The pooled counts add up to 4, so this walks the four grades once and gives those in one block
  // the same stability.
  int g = 0;
  for (const auto& [m, weight, n] : blocks)
    for (int k = 0; k < n; ++k)
      (*w)[g++] = std::min(std::max(std::exp(m), Fsrs::LowerBounds()[0]), Fsrs::UpperBounds()[0]);
}

// A count on a logarithmic scale: `scale` times the power of `base` at or below it, rounded to `digits`.
double ReviewBin(double x, double scale, double base, int digits) {
  if (x <= 0) return 0;
  // For 5 days with scale 2.48 and base 3.62 the power is 1, giving 8.9776, rounded to 8.98. Days
  // from 3.62 up to about 13.1 share that bin.
  const double bin = scale * std::pow(base, std::floor(std::log(x) / std::log(base)));
  const double unit = std::pow(10.0, digits);
  return std::round(bin * unit) / unit;
}

bool Cancelled(const FitOptions& options) { return options.cancel && options.cancel->load(); }

}  // namespace

std::vector<FitCard> FitCardsFrom(const std::vector<ReviewEntry>& reviews, const std::string& player,
                                  Direction direction, const std::function<int64_t(int64_t timeMs)>& dayOf) {
  // The sorted map gives the cards a fixed order whatever the order of the entries, which keeps a
  // seeded shuffle repeatable. The pointers refer into `reviews`.
  std::map<std::pair<std::string, std::string>, std::vector<const ReviewEntry*>> byCard;
  for (const ReviewEntry& r : reviews) {
    if (r.card.player != player || r.card.direction != direction) continue;
    if (r.way == ReviewWay::Listening || r.way == ReviewWay::Imported) continue;
    // Grades are later used as array indexes after subtracting 1, so other values must not get
    // through.
    if (r.grade < 1 || r.grade > 4) continue;
    byCard[{r.card.symbol, r.card.answer}].push_back(&r);
  }
  std::vector<FitCard> cards;
  cards.reserve(byCard.size());
  for (auto& [key, list] : byCard) {
    std::stable_sort(list.begin(), list.end(), [](const ReviewEntry* a, const ReviewEntry* b) {
      // The id settles reviews with the same time.
      return a->timeMs != b->timeMs ? a->timeMs < b->timeMs : a->id < b->id;
    });
    FitCard card;
    card.reserve(list.size());
    for (const ReviewEntry* r : list) card.push_back({r->timeMs, dayOf(r->timeMs), r->grade});
    cards.push_back(std::move(card));
  }
  return cards;
}

ModelSequence TrainingSequence(const FitCard& card) {
  ModelSequence out;
  const FitReview* last = nullptr;
  for (const FitReview& r : card) {
    if (r.grade < 1 || r.grade > 4) continue;
    if (last) {
      // `last` is the last kept review, so a skipped one does not restart the gap. After a review
      // at 23:00, one at 05:00 the next day is dropped (6 hours), and one at 08:00 is kept and
      // measured from 23:00.
      if (r.day <= last->day || r.timeMs - last->timeMs < kMinimumGapMs) continue;
      // The cap of 365000 days keeps the conversion to 32 bits in range.
      const int64_t days = std::min<int64_t>(r.day - last->day, Fsrs::kMaximumInterval * 10);
      out.push_back({static_cast<int32_t>(days), r.grade, r.day});
    } else {
      out.push_back({0, r.grade, r.day});
    }
    last = &r;
  }
  return out;
}

std::vector<ModelSequence> TrainingSequences(const std::vector<FitCard>& cards) {
  std::vector<ModelSequence> out;
  out.reserve(cards.size());
  // A card without usable reviews still yields an empty sequence, so positions match those of the
  // cards.
  for (const FitCard& c : cards) out.push_back(TrainingSequence(c));
  return out;
}

FitScore ScoreWeights(const FsrsWeights& weights, const std::vector<ModelSequence>& sequences, bool laterOnly) {
  // Scored in the form the scheduler would use, since Fsrs clips its weights too.
  const FsrsWeights w = Fsrs::Clipped(weights);
  const Model<double> model(w);
  const std::vector<std::vector<double>> weight = PredictionWeights(sequences, laterOnly);
  FitScore score;
  double loss = 0;
  double totalWeight = 0;
  // Bins by the days since the last review, the reviews before and the lapses among them (after the
  // first review), each on a logarithmic scale: predicted, recalled and weight in each.
  std::map<std::tuple<double, double, double>, std::array<double, 3>> bins;
  for (size_t c = 0; c < sequences.size(); ++c) {
    const ModelSequence& sequence = sequences[c];
    int lapses = 0;
    Predict(model, sequence, [&](double r, bool recalled, size_t i) {
      // Counts the review before this one, so a lapse shows in the bin of the next prediction and
      // not in its own. The i > 1 test leaves out the first review.
      if (i > 1 && sequence[i - 1].grade == 1) ++lapses;
      if (laterOnly && i == 1) return;
      const double x = weight[c][i];
      loss -= x * (recalled ? std::log(r) : std::log(1 - r));
      totalWeight += x;
      auto& bin = bins[{ReviewBin(sequence[i].elapsedDays, 2.48, 3.62, 2), ReviewBin(static_cast<double>(i), 1.99, 1.89, 0),
                        lapses == 0 ? 0 : ReviewBin(lapses, 1.65, 1.73, 0)}];
      bin[0] += x * r, bin[1] += recalled ? x : 0, bin[2] += x;
      ++score.predictions;
    });
  }
  // Returns before the divisions below, whose total weight would be 0.
  if (score.predictions == 0) return score;
  score.logLoss = loss / totalWeight;
  double squares = 0;
  for (const auto& [key, bin] : bins)
    if (const auto& [predicted, recalled, count] = bin; count > 0) squares += (predicted - recalled) * (predicted - recalled) / count;
  score.rmseBins = std::sqrt(squares / totalWeight);
  return score;
}

FitResult FitWeights(const std::vector<ModelSequence>& sequences, const FitOptions& options) {
  FitResult result;
  result.reviews = Reviews(sequences);
  result.defaults = ScoreWeights(Fsrs::DefaultWeights(), sequences);
  // A fit that is too small or cancelled thus reports the defaults' score.
  result.fitted = result.defaults;
  if (result.reviews < kMinimumReviewsToFit) {
    result.reviewsNeeded = kMinimumReviewsToFit - result.reviews;
    return result;
  }

  FsrsWeights start = Fsrs::DefaultWeights();
  // These stay at 0 throughout the fit: w19 is not read by the model, and w17 and w18 occur only
  // as a product, whose derivative by either is 0 while the other is 0.
  start[17] = start[18] = start[19] = 0;  // long-term only, as the schedule is
  FitFirstStabilities(sequences, &start);

  const int64_t predictions = Predictions(sequences);
  const int64_t batch = std::max(1, options.batchSize);
  // Rounds up: 1000 predictions in batches of 512 count as 2 steps. Batches end only at the end of
  // a card, so the real number of steps can be lower.
  const int64_t stepsPerEpoch = std::max<int64_t>(1, (predictions + batch - 1) / batch);
  const int64_t totalSteps = stepsPerEpoch * std::max(1, options.epochs);

  std::array<double, kWeights> p;
  std::copy(start.begin(), start.end(), p.begin());
  std::array<double, kWeights> m{}, v{};
  constexpr double kBeta1 = 0.9, kBeta2 = 0.999, kEpsilon = 1e-8;
  int64_t step = 0;

  std::vector<size_t> order(sequences.size());
  std::iota(order.begin(), order.end(), 0);
  std::mt19937_64 random(options.seed);

  std::array<Dual, kWeights> w;
  std::array<double, kWeights> gradient{};
  int64_t inBatch = 0;
  double batchWeight = 0;
  const std::vector<std::vector<double>> weights = PredictionWeights(sequences);

  // Applies one Adam step to the gradient gathered so far and clears it. Returns false when the
  // caller must stop, by the cancel flag or by the progress callback.
  auto takeStep = [&]() -> bool {
    // The last card of an epoch may just have filled a batch; stepping again would divide by a
    // zero weight.
    if (inBatch == 0) return true;
    ++step;
    // `step` is already raised, so the first step has progress 0 and the full learning rate;
    // halfway the rate is half, falling towards 0 on a cosine.
    const double progress = std::min(1.0, static_cast<double>(step - 1) / static_cast<double>(totalSteps));
    const double rate = options.learningRate * 0.5 * (1 + std::cos(M_PI * progress));
    for (int i = 0; i < kWeights; ++i) {
      // A weighted mean, so a batch that overshoots its size does not take a larger step.
      const double g = gradient[i] / batchWeight;
      m[i] = kBeta1 * m[i] + (1 - kBeta1) * g;
      v[i] = kBeta2 * v[i] + (1 - kBeta2) * g * g;
      // Undoes the bias of averages that start at 0. At step 1, m is 0.1 g and the divisor 0.1, so
      // mHat is g and the weight moves by about `rate` whatever the gradient's size.
      const double mHat = m[i] / (1 - std::pow(kBeta1, static_cast<double>(step)));
      const double vHat = v[i] / (1 - std::pow(kBeta2, static_cast<double>(step)));
      p[i] -= rate * mHat / (std::sqrt(vHat) + kEpsilon);
    }
    FsrsWeights clipped;
    std::copy(p.begin(), p.end(), clipped.begin());
    // Keeps the next batch's model inside the bounds; the averages m and v are left as they are.
    clipped = Fsrs::Clipped(clipped);
    std::copy(clipped.begin(), clipped.end(), p.begin());
    gradient.fill(0);
    inBatch = 0;
    batchWeight = 0;
    if (Cancelled(options)) return false;
    if (options.progress && !options.progress(std::min(step, totalSteps), totalSteps)) return false;
    return true;
  };

  for (int epoch = 0; epoch < options.epochs; ++epoch) {
    std::shuffle(order.begin(), order.end(), random);
    for (size_t index : order) {
      const ModelSequence& sequence = sequences[index];
      if (sequence.size() < 2) continue;
      // Rebuilt for each card because a step may have changed p since the last one. The model
      // below refers to this array and must be built after it is filled.
      for (int i = 0; i < kWeights; ++i) w[i] = Dual::Variable(p[i], i);
      const Model<Dual> model(w);
      const std::vector<double>& weight = weights[index];
      Predict(model, sequence, [&](const Dual& r, bool recalled, size_t k) {
        const Dual loss = recalled ? -log(r) : -log(1 - r);
        // Derivatives add up over predictions, so cards can be summed one by one until the batch
        // is full.
        for (int i = 0; i < kWeights; ++i) gradient[i] += weight[k] * loss.d[i];
        batchWeight += weight[k];
        ++inBatch;
      });
      if (inBatch >= batch && !takeStep()) {
        result.outcome = FitOutcome::Cancelled;
        return result;
      }
    }
    // Uses up the partial batch, so no gradient carries over into the next epoch.
    if (!takeStep()) {
      result.outcome = FitOutcome::Cancelled;
      return result;
    }
  }
  // takeStep does not look at the flag when its batch is empty, so it is checked once more before
  // the result counts as fitted.
  if (Cancelled(options)) {
    result.outcome = FitOutcome::Cancelled;
    return result;
  }
  std::copy(p.begin(), p.end(), result.weights.begin());
  result.outcome = FitOutcome::Fitted;
  result.fitted = ScoreWeights(result.weights, sequences);
  return result;
}

FitResult FitWeights(const std::vector<FitCard>& cards, const FitOptions& options) {
  return FitWeights(TrainingSequences(cards), options);
}

RetentionAdvice RecommendRetention(const FsrsWeights& weights, int32_t cards, int32_t newPerDay,
                                   uint64_t seed, const std::atomic<bool>* cancel) {
  constexpr int kDays = 365;
  constexpr int64_t kDay = 86400;
  constexpr int64_t kStart = 1767614400;  // a fixed noon: only the days between reviews matter
  RetentionAdvice advice;
  cards = std::max(cards, 1);
  newPerDay = std::max(newPerDay, 1);
  const FsrsWeights w = Fsrs::Clipped(weights);
  const Model<double> truth(w);
  // Counts in whole percent so that repeated additions of 0.01 cannot drift past the last
  // candidate.
  for (int percent = 70; percent <= 95; ++percent) {
    if (cancel && cancel->load()) return RetentionAdvice();
    const double retention = percent / 100.0;
    const Fsrs fsrs(w, retention);
    // Reseeded for each retention, so the candidates start from the same random stream and
    // repeated runs agree.
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::vector<ReviewState> states(cards);
    int64_t reviews = 0;
    double recallSum = 0;
    int64_t recallCount = 0;
    for (int day = 0; day < kDays; ++day) {
      const int64_t now = kStart + day * kDay;
      // With 50 cards and 20 new a day, 20, 40 and then 50 have been met. The product is 64-bit so
      // that a large newPerDay cannot overflow it.
      const int32_t met = std::min<int64_t>(cards, static_cast<int64_t>(day + 1) * newPerDay);
      for (int32_t c = 0; c < met; ++c) {
        ReviewState& s = states[c];
        if (s.IsNew()) {
          // A card met for the first time is not known yet.
          s = fsrs.Review(s, Grade::Again, now);
          ++reviews;
          continue;
        }
        // Compares calendar days, so a card due at any time today is reviewed today.
        if (Fsrs::DaysBetween(s.due, now) < 0) continue;
        // Chance comes from the unrounded model, while the state that supplies the stability is
        // moved by the scheduler under test.
        const double r = truth.Recall(static_cast<double>(Fsrs::DaysBetween(s.lastReview, now)), s.stability);
        s = fsrs.Review(s, uniform(random) < r ? Grade::Good : Grade::Again, now);
        ++reviews;
      }
      // Recall at the day's end, over the cards met so far.
      for (int32_t c = 0; c < met; ++c) {
        const ReviewState& s = states[c];
        // Measured one day ahead, so a card reviewed today counts with one day elapsed rather than
        // with a recall of 1.
        recallSum += truth.Recall(static_cast<double>(Fsrs::DaysBetween(s.lastReview, now + kDay)), s.stability);
        ++recallCount;
      }
    }
    double remembered = 0;
    // A card not met within the year has stability 0: the division gives infinity and the negative
    // power turns that into 0, so it adds nothing.
    for (const ReviewState& s : states)
      remembered += truth.Recall(static_cast<double>(Fsrs::DaysBetween(s.lastReview, kStart + kDays * kDay)),
                                 s.stability);
    RetentionOutcome outcome;
    outcome.retention = retention;
    outcome.reviewsPerRememberedCard = static_cast<double>(reviews) / std::max(remembered, 1e-9);
    outcome.meanRecall = recallSum / static_cast<double>(std::max<int64_t>(recallCount, 1));
    advice.outcomes.push_back(outcome);
  }
  double best = 0;
  for (const RetentionOutcome& o : advice.outcomes) {
    // Cheap schedules that let recall sink too far are passed over; if none reaches this mean,
    // `found` is not set.
    if (o.meanRecall < 0.85) continue;
    // The strict comparison keeps the lower retention on a tie, since outcomes are in rising
    // order.
    if (!advice.found || o.reviewsPerRememberedCard < best) {
      advice.found = true;
      advice.retention = o.retention;
      best = o.reviewsPerRememberedCard;
    }
  }
  return advice;
}
