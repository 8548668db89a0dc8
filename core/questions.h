#pragma once

#include <QString>

// Every message box goes through here, so tests can answer in advance.
struct Question {
    enum class Kind {
        Warning, // exclamation icon, OK
        YesNo,   // question icon, Yes and No, No is the default
    };
    Kind kind;
    QString title;
    QString text;
};

enum class Answer { Ok, Yes, No };

class Questions
{
public:
    virtual ~Questions() = default;
    virtual Answer ask(const Question &question) = 0;
};
