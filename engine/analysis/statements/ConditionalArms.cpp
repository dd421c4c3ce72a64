#include "engine/analysis/statements/ConditionalArms.h"

#include <algorithm>
#include <initializer_list>

#include "engine/analysis/text/SqlTokens.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/support/EngineDialect.h"

namespace fendrake {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

bool InList(TextView word, std::initializer_list<TextView> list) {
  return std::any_of(list.begin(), list.end(), [&](TextView item) { return platform::EqualsNoCase(word, item); });
}

// Words of a statement that look like the start of the next one:
// INSERT ... SELECT, UPDATE ... SET, UNION SELECT, CURSOR FOR SELECT,
// MERGE ... WHEN MATCHED THEN UPDATE.
bool ContinuesStatement(TextView first, TextView word, TextView previous) {
  if (platform::EqualsNoCase(word, U"select")) {
    return InList(first, {U"insert", U"declare"}) ||
           InList(previous, {U"union", U"all", U"except", U"intersect", U"for", U"as", U"distinct"});
  }
  if (InList(word, {U"exec", U"execute"})) return platform::EqualsNoCase(first, U"insert");
  if (platform::EqualsNoCase(word, U"set")) return InList(first, {U"update", U"merge"});
  if (InList(word, {U"update", U"insert", U"delete"})) return platform::EqualsNoCase(first, U"merge");
  return false;
}

class ArmReader {
 public:
  explicit ArmReader(TextView text)
      : text_(text), tokens_(TokeniseSql(text)), sqlAnywhere_(EngineDialect() == kDialectSqlAnywhere) {}

  std::vector<ConditionalChoice> Read() {
    LinkSameDepth();
    MatchBlocks();
    PairElses();
    ComputeIfEnds();
    std::vector<ConditionalChoice> choices;
    choices.reserve(pairs_.size());
    for (const auto& [ifToken, elseToken] : pairs_) {
      const size_t elseEnd = elseToken + 1 < tokens_.size() ? ArmEnd(elseToken + 1) : text_.size();
      choices.push_back({tokens_[ifToken].Start, tokens_[elseToken].Start, std::max(elseEnd, tokens_[elseToken].End),
                         kNone});
    }
    std::sort(choices.begin(), choices.end(),
              [](const ConditionalChoice& a, const ConditionalChoice& b) { return a.IfStart < b.IfStart; });
    LinkParents(choices);
    return choices;
  }

 private:
  TextView Word(size_t k) const {
    const SqlToken& t = tokens_[k];
    return t.Semicolon ? TextView() : text_.substr(t.Start, t.End - t.Start);
  }
  bool Is(size_t k, TextView word) const { return k < tokens_.size() && platform::EqualsNoCase(Word(k), word); }

  bool IsBlockBegin(size_t k) const {
    return Is(k, U"begin") &&
           !InList(k + 1 < tokens_.size() ? Word(k + 1) : TextView(),
                   {U"tran", U"transaction", U"distributed", U"dialog", U"conversation"});
  }

  // END IF, END LOOP (SQL Anywhere) close no BEGIN; in T-SQL an IF after
  // END is the next statement.
  bool EndsStructure(size_t k) const {
    return sqlAnywhere_ && k + 1 < tokens_.size() && InList(Word(k + 1), {U"if", U"loop", U"while", U"for"});
  }

  // For each token the next one that is not inside a parenthesis opened
  // after it, so that a walk at one level steps over nested groups.
  void LinkSameDepth() {
    next_.assign(tokens_.size(), tokens_.size());
    std::vector<size_t> waiting;
    for (size_t k = 0; k < tokens_.size(); ++k) {
      while (!waiting.empty() && tokens_[waiting.back()].Depth >= tokens_[k].Depth) {
        next_[waiting.back()] = k;
        waiting.pop_back();
      }
      waiting.push_back(k);
    }
  }

  // Every BEGIN block and CASE with the END that closes it; for each token
  // how many blocks are open and whether a CASE is the innermost.
  void MatchBlocks() {
    closer_.assign(tokens_.size(), kNone);
    blocks_.assign(tokens_.size(), 0);
    inCase_.assign(tokens_.size(), false);
    struct Frame {
      size_t Token;
      bool Case;
    };
    std::vector<Frame> frames;
    uint32_t blocks = 0;
    for (size_t k = 0; k < tokens_.size(); ++k) {
      blocks_[k] = blocks;
      inCase_[k] = !frames.empty() && frames.back().Case;
      if (Is(k, U"case")) {
        frames.push_back({k, true});
      } else if (IsBlockBegin(k)) {
        frames.push_back({k, false});
        ++blocks;
      } else if (Is(k, U"end") && !EndsStructure(k) && !frames.empty()) {
        closer_[frames.back().Token] = k;
        if (!frames.back().Case) --blocks;
        frames.pop_back();
      }
    }
  }

  // DROP TABLE IF EXISTS and the like are no IF statements.
  bool IsStatementIf(size_t k) const {
    if (!Is(k, U"if")) return false;
    if (k == 0) return true;
    if (sqlAnywhere_ && Is(k - 1, U"end")) return false;
    return !InList(Word(k - 1), {U"table", U"view", U"procedure", U"proc", U"function", U"index", U"trigger",
                                 U"schema", U"type", U"synonym", U"sequence", U"database", U"user", U"role",
                                 U"default", U"rule", U"login", U"assembly", U"statistics", U"column",
                                 U"constraint"});
  }

  // An ELSE belongs to the nearest IF of its own block that has none yet.
  void PairElses() {
    struct Pending {
      size_t Token;
      uint32_t Block;
    };
    std::vector<Pending> pending;
    elseOf_.assign(tokens_.size(), kNone);
    for (size_t k = 0; k < tokens_.size(); ++k) {
      if (IsStatementIf(k)) {
        pending.push_back({k, blocks_[k]});
      } else if (Is(k, U"else") && !inCase_[k]) {
        while (!pending.empty() && pending.back().Block > blocks_[k]) pending.pop_back();
        if (pending.empty() || pending.back().Block != blocks_[k]) continue;
        pairs_.emplace_back(pending.back().Token, k);
        elseOf_[pending.back().Token] = k;
        pending.pop_back();
      }
    }
  }

  // The end of every IF statement, later ones first: an arm that is an IF
  // of its own ends where that IF ends, so nothing recurses.
  void ComputeIfEnds() {
    ifEnd_.assign(tokens_.size(), kNone);
    for (size_t k = tokens_.size(); k-- > 0;) {
      if (!IsStatementIf(k)) continue;
      const size_t arm = ArmStart(k);
      size_t end = arm == kNone ? text_.size() : ArmEnd(arm);
      if (elseOf_[k] != kNone) end = elseOf_[k] + 1 < tokens_.size() ? ArmEnd(elseOf_[k] + 1) : text_.size();
      ifEnd_[k] = end;
    }
  }

  // The first token of the statement an IF runs: past its condition (and
  // a THEN), the first statement word at the IF's own level.
  size_t ArmStart(size_t ifToken) const {
    const uint32_t depth = tokens_[ifToken].Depth;
    for (size_t k = next_[ifToken]; k < tokens_.size() && tokens_[k].Depth == depth; k = next_[k]) {
      if (tokens_[k].Semicolon) continue;
      if (Is(k, U"case") && closer_[k] != kNone) {
        k = closer_[k];
        continue;
      }
      if (Is(k, U"then")) return k + 1 < tokens_.size() ? k + 1 : kNone;
      if (IsStatementWord(Word(k))) return k;
    }
    return kNone;
  }

  // Where the arm that begins at token k ends (an offset into the text).
  size_t ArmEnd(size_t k) const {
    if (IsBlockBegin(k) && closer_[k] != kNone) {
      const size_t end = closer_[k];
      const bool named = end + 1 < tokens_.size() && InList(Word(end + 1), {U"try", U"catch"});
      return tokens_[named ? end + 1 : end].End;
    }
    if (IsStatementIf(k) && ifEnd_[k] != kNone) return ifEnd_[k];
    return SingleStatementEnd(k);
  }

  size_t SingleStatementEnd(size_t first) const {
    const uint32_t depth = tokens_[first].Depth;
    const TextView firstWord = Word(first);
    size_t previous = first;
    for (size_t k = next_[first]; k < tokens_.size(); previous = k, k = next_[k]) {
      const SqlToken& t = tokens_[k];
      if (t.Depth < depth) return t.Start;
      if (t.Semicolon) return t.End;
      if (Is(k, U"case") && closer_[k] != kNone) {
        k = closer_[k];
        continue;
      }
      const TextView word = Word(k);
      if (InList(word, {U"end", U"else"})) return t.Start;
      if (IsStatementWord(word) && !ContinuesStatement(firstWord, word, Word(previous))) return t.Start;
    }
    return text_.size();
  }

  static void LinkParents(std::vector<ConditionalChoice>& choices) {
    std::vector<size_t> open;
    for (size_t i = 0; i < choices.size(); ++i) {
      while (!open.empty() && choices[open.back()].ElseEnd <= choices[i].IfStart) open.pop_back();
      if (!open.empty()) choices[i].Parent = open.back();
      open.push_back(i);
    }
  }

  TextView text_;
  std::vector<SqlToken> tokens_;
  bool sqlAnywhere_;
  std::vector<size_t> next_;
  std::vector<size_t> closer_;
  std::vector<uint32_t> blocks_;
  std::vector<bool> inCase_;
  std::vector<size_t> elseOf_;
  std::vector<size_t> ifEnd_;
  std::vector<std::pair<size_t, size_t>> pairs_;
};

}  // namespace

ConditionalArms::ConditionalArms(TextView batch) : choices_(ArmReader(batch).Read()) {}

std::vector<size_t> ConditionalArms::Enclosing(size_t offset) const {
  std::vector<size_t> found;
  const auto after = std::upper_bound(choices_.begin(), choices_.end(), offset,
                                      [](size_t value, const ConditionalChoice& c) { return value < c.IfStart; });
  if (after == choices_.begin()) return found;
  size_t index = static_cast<size_t>(after - choices_.begin()) - 1;
  // Climbing from a neighbour that does not hold the offset reaches the
  // ones that do; the climb is bounded for hostile nesting.
  for (size_t steps = 0; index != kNone && steps < 4 * kMaxDepth && found.size() < kMaxDepth; ++steps) {
    const ConditionalChoice& choice = choices_[index];
    if (choice.IfStart <= offset && offset < choice.ElseEnd) found.push_back(index);
    index = choice.Parent;
  }
  return found;
}

}  // namespace fendrake
