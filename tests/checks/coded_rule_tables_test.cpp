// The rule tables of the coded subfields against themselves: every position lies within
// the subfield, a literal lists each character once, the own-holdings literal is the
// literal with '-' besides, and the message of a rule lists exactly what the rule admits
// (the fill character '|' and the own '-' aside). A literal changed without its message,
// or a message without its literal, fails here. The places where the message and the
// rule differ on purpose are listed and must stay exactly those.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "checks/coded_rules.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

std::string U8(TextView text) {
    return sys::EncodeUtf8(text);
}

// The characters a message quotes last ('...'), as a set.
std::set<char16_t> QuotedList(TextView tail) {
    const size_t close = tail.rfind(u'\'');
    if (close == TextView::npos || close == 0) {
        return {};
    }
    const size_t open = tail.rfind(u'\'', close - 1);
    if (open == TextView::npos) {
        return {};
    }
    const TextView list = tail.substr(open + 1, close - open - 1);
    return std::set<char16_t>(list.begin(), list.end());
}

std::set<char16_t> Without(TextView text, TextView dropped) {
    std::set<char16_t> out;
    for (char16_t c : text) {
        if (dropped.find(c) == TextView::npos) {
            out.insert(c);
        }
    }
    return out;
}

// The 2-character codes of a pair list, and those a message lists (blank-separated).
std::set<Text> PairsOf(TextView pairs) {
    std::set<Text> out;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        out.insert(Text(pairs.substr(i, 2)));
    }
    return out;
}
std::set<Text> QuotedPairs(TextView tail) {
    std::set<Text> out;
    const size_t close = tail.rfind(u'\'');
    const size_t open =
        close == TextView::npos || close == 0 ? TextView::npos : tail.rfind(u'\'', close - 1);
    if (open == TextView::npos) {
        return out;
    }
    const TextView list = tail.substr(open + 1, close - open - 1);
    for (size_t i = 0; i < list.size();) {
        while (i < list.size() && (list[i] == u' ' || list[i] == u',')) {
            ++i;
        }
        size_t end = i;
        while (end < list.size() && list[end] != u' ' && list[end] != u',') {
            ++end;
        }
        if (end > i) {
            out.insert(Text(list.substr(i, end - i)));
        }
        i = end;
    }
    return out;
}

class TableWalk {
  public:
    std::vector<std::string> findings;

    void Subfield(const CodedSubfieldTable& table) {
        where_ = U8(table.tag) + " $" + U8(Text(1, table.subfield->code));
        length_ = table.subfield->length;
        for (const CodedRule& rule : table.subfield->rules) {
            std::visit([this](const auto& r) { Rule(r); }, rule);
        }
    }

  private:
    void Note(int pos, const std::string& what) {
        findings.push_back(where_ + " pos " + std::to_string(pos) + ": " + what);
    }
    void Position(int pos) {
        if (pos < 0 || (length_ > 0 && pos >= length_)) {
            Note(pos, "outside the subfield");
        }
    }
    void Literal(int pos, TextView literal, TextView own, TextView tail) {
        if (literal.empty()) {
            Note(pos, "empty literal");
        }
        if (Without(literal, u"").size() != literal.size()) {
            Note(pos, "a character listed twice");
        }
        if (!own.empty() && Without(own, u"-") != Without(literal, u"-")) {
            Note(pos, "own-holdings literal is not the literal with '-'");
        }
        if (!own.empty() && own.find(u'-') == TextView::npos) {
            Note(pos, "own-holdings literal without '-'");
        }
        std::set<char16_t> quoted = QuotedList(tail);
        quoted.erase(u'|');
        if (quoted != Without(literal, u"|")) {
            Note(pos, "message lists '" + U8(std::u16string(quoted.begin(), quoted.end())) +
                          "', literal admits '" + U8(literal) + "'");
        }
    }
    void Pairs(int pos, TextView pairs, TextView tail) {
        if (pairs.size() % 2 != 0) {
            Note(pos, "pair list of odd length");
        }
        if (PairsOf(pairs).size() * 2 != pairs.size()) {
            Note(pos, "a pair listed twice");
        }
        std::set<Text> quoted = QuotedPairs(tail);
        quoted.erase(u"||");
        std::set<Text> admitted = PairsOf(pairs);
        admitted.erase(u"||");
        admitted.erase(u"  ");  // a blank pair cannot show in a blank-separated list
        if (quoted != admitted) {
            std::string only;
            for (const Text& p : admitted) {
                only += quoted.count(p) ? "" : " -" + U8(p);
            }
            for (const Text& p : quoted) {
                only += admitted.count(p) ? "" : " +" + U8(p);
            }
            Note(pos, "message and pair list differ:" + only);
        }
    }

    // The sets a rule is decided by are those of its literals as they stand.
    template <typename R>
    void Sets(int pos, const R& r) {
        const auto same = [](const LiteralSet& a, const LiteralSet& b) {
            return a.low == b.low && a.high == b.high && a.wide == b.wide;
        };
        if (!same(r.literalSet, LiteralSet::Of(r.literal)) ||
            !same(r.ownSet, LiteralSet::Of(r.own))) {
            Note(pos, "the set of a literal is not the literal's");
        }
    }

    void Rule(const PositionRule& r) {
        Position(r.pos);
        Literal(r.pos, r.literal, r.own, r.tail);
        Sets(r.pos, r);
    }
    void Rule(const GroupRule& r) {
        Position(r.first);
        Position(r.last);
        if (r.first > r.last) {
            Note(r.first, "group ends before it starts");
        }
        Literal(r.first, r.literal, r.own, r.tail);
        Sets(r.first, r);
    }
    void Rule(const FillDependency& r) {
        Rule(r.head);
        Rule(r.dependents);
    }
    void Rule(const PairRule& r) {
        Position(r.pos);
        Position(r.pos + 1);
        Pairs(r.pos, r.pairs, r.tail);
    }
    void Rule(const PairGroupRule& r) {
        Position(r.first);
        Position(r.last);
        if ((r.last - r.first) % 2 != 1) {
            Note(r.first, "pair group of an odd number of positions");
        }
        Pairs(r.first, r.pairs, r.tail);
    }
    void Rule(const PairHeadDependency& r) {
        Rule(r.head);
        Position(r.lastDependent);
        Rule(r.dependents);
    }
    void Rule(const StretchRule& r) {
        Position(r.first);
        Position(r.last);
        if (r.first > r.last) {
            Note(r.first, "stretch ends before it starts");
        }
        if (r.numbers == StretchNumbers::kInRange && r.min > r.max) {
            Note(r.first, "empty number range");
        }
    }
    void Rule(const DigitRunRule& r) {
        Position(r.first);
        Position(r.last);
    }

    std::string where_;
    int length_ = 0;
};

TEST(CodedRuleTablesTest, EveryTableAgreesWithItsMessagesAndItsSubfield) {
    const std::vector<CodedSubfieldTable> tables = CodedSubfieldTables();
    ASSERT_EQ(tables.size(), 22u);
    TableWalk walk;
    for (const CodedSubfieldTable& table : tables) {
        ASSERT_NE(table.subfield, nullptr);
        EXPECT_FALSE(table.subfield->rules.empty()) << U8(table.tag);
        walk.Subfield(table);
    }
    // What the tables hold as they stand and no rule excuses, kept as the program has
    // them: the message of 115 pos. 4 leaves out the "d" its literal admits, that of 120
    // pos. 3 the blank; field 120 lists "bq" twice among its pairs (between "bf" and "bh",
    // where the run of codes would have "bg"), in its messages too. Nothing else.
    const std::vector<std::string> kept = {
        "115 $a pos 4: message lists 'abcuz', literal admits 'abcduz|'",
        "120 $a pos 3: message lists 'abcdefghijkxz', literal admits 'abcdefghijkxz '",
        "120 $a pos 9: a pair listed twice", "120 $a pos 11: a pair listed twice"};
    EXPECT_EQ(walk.findings, kept);
}

}  // namespace
}  // namespace vorlane
