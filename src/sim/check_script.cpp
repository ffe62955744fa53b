// check_script.cpp: reading a check's text into its steps.
#include "sim/check_script.h"
#include "platform/cp737.h"
#include <cstdlib>

// ---- helpers ----------------------------------------------------------------------------
static bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The words of a line up to its comment.
static std::vector<std::string> Words(const std::string &line)
{
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= line.size(); i++) {
        char c = i < line.size() ? line[i] : ' ';
        bool space = Blank(c);
        // Whatever parts two words parts a comment from the word before it.
        if (c == '#' && (i == 0 || Blank(line[i - 1])))
            c = ' ', space = true, i = line.size();
        if (!space) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

static std::string Joined(const std::vector<std::string> &words, size_t from)
{
    std::string text;
    for (size_t i = from; i < words.size(); i++)
        text += (i > from ? " " : "") + words[i];
    return text;
}

// A name as the circuit's: at most 3 characters of code page 737.
static bool TakeName(const std::string &word, std::string *name, std::string *error)
{
    *name = Utf8ToCp737(word);
    if (name->size() > 3) {
        *error = "the name " + word + " is longer than 3 characters";
        return false;
    }
    return true;
}

// Seconds with at most two decimals, as hundredths.
static bool TakeSeconds(const std::string &word, uint32_t *hundredths)
{
    size_t dot = word.find('.');
    std::string whole = word.substr(0, dot);
    std::string part = dot == std::string::npos ? "" : word.substr(dot + 1);
    if (part.size() > 2 || (whole.empty() && part.empty()) || whole.size() > 6)
        return false;
    for (char c : whole + part)
        if (c < '0' || c > '9')
            return false;
    part.resize(2, '0');
    *hundredths = uint32_t(atol(whole.c_str())) * 100 + uint32_t(atol(part.c_str()));
    return true;
}

static bool ParseStep(const std::vector<std::string> &w, CheckStep *step, std::string *error)
{
    const std::string &verb = w[0];
    step->text = Joined(w, 0);
    if (verb == "press" || verb == "release") {
        step->kind = verb == "press" ? StepPress : StepRelease;
        if (w.size() != 2) {
            *error = verb + " wants one name";
            return false;
        }
        return TakeName(w[1], &step->name, error);
    }
    if (verb == "wait") {
        step->kind = StepWait;
        if (w.size() != 2 || !TakeSeconds(w[1], &step->hundredths)) {
            *error = "wait wants seconds, such as 5 or 0.5";
            return false;
        }
        return true;
    }
    if (verb == "expect") {
        step->kind = StepExpect;
        if (w.size() < 3 || w.size() % 2 != 1) {
            *error = "expect wants NAME on or NAME off, one pair or more";
            return false;
        }
        for (size_t i = 1; i < w.size(); i += 2) {
            NamedCondition c;
            if (!TakeName(w[i], &c.name, error))
                return false;
            if (w[i + 1] != "on" && w[i + 1] != "off") {
                *error = "expect wants on or off after " + w[i] + ", not " + w[i + 1];
                return false;
            }
            c.on = w[i + 1] == "on";
            step->conditions.push_back(c);
        }
        return true;
    }
    if (verb == "never") {
        step->kind = StepNever;
        for (size_t i = 1; i < w.size(); i++) {
            NamedCondition c = {"", true};
            if (w[i] == "not") {
                if (++i == w.size()) {
                    *error = "never wants a name after not";
                    return false;
                }
                c.on = false;
            }
            if (!TakeName(w[i], &c.name, error))
                return false;
            step->conditions.push_back(c);
        }
        if (step->conditions.empty()) {
            *error = "never wants one name or more";
            return false;
        }
        return true;
    }
    if (verb == "fault") {
        step->kind = StepFault;
        if (w.size() != 3 || !ParseFault(w[1] + " " + w[2], &step->fault)) {
            *error = "fault wants a place and a kind, such as 1,2 open or 1,3-2,3 broken";
            return false;
        }
        return true;
    }
    *error = "unknown step " + verb;
    return false;
}

// ---- operations -------------------------------------------------------------------------
bool ParseCheck(const std::string &text, CheckScript *check, int *line, std::string *error)
{
    *check = {};
    *line = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        std::string row = text.substr(at, end - at);
        at = end + 1;
        ++*line;
        // A name or title cut at a zero byte would not be the one written.
        if (row.find('\0') != std::string::npos) {
            *error = "a zero byte, which no text holds";
            return false;
        }
        std::vector<std::string> words = Words(row);
        if (words.empty())
            continue;
        if (words[0] == "title") {
            check->title = Utf8ToCp737(Joined(words, 1));
            continue;
        }
        CheckStep step = {};
        step.line = *line;
        if (!ParseStep(words, &step, error))
            return false;
        step.text = Utf8ToCp737(step.text);
        check->steps.push_back(step);
    }
    if (check->steps.empty()) {
        *line = *line > 0 ? *line : 1;
        *error = "the check has no steps";
        return false;
    }
    return true;
}
