#include "cardtext/punctuation.h"

namespace vorlane {

bool EndsWithStopMark(TextView text) {
    return !text.empty() && (text.back() == u'!' || text.back() == u'.' || text.back() == u'?');
}

void AppendStopOnce(Text& text) {
    if (!text.empty() && !EndsWithStopMark(text)) {
        text += u'.';
    }
}

void AppendSeparated(Text& text, TextView separator, TextView element) {
    if (element.empty()) {
        return;
    }
    text += separator;
    text += element;
}

Text InParentheses(TextView text) {
    if (text.empty()) {
        return {};
    }
    if (text.size() >= 2 && text.front() == u'(' && text.back() == u')') {
        return Text(text);
    }
    return u"(" + Text(text) + u")";
}

void StripAreaEndMark(TextView text, Text& out) {
    const size_t n = text.size();
    if (n >= 2 && text[n - 2] == u'.' && text[n - 1] == u' ') {
        out.assign(text.substr(0, n - 2));
    } else {
        out.assign(text);
    }
}

}  // namespace vorlane
