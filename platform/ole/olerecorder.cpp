#include "platform/ole/olerecorder.h"

namespace vt::ole {

struct TOleRecorder::TState {
    QStringList Lines;
    QHash<QString, OleVariant> Answers;     // by the case-folded member
    QHash<QString, QString> Failures;       // by the case-folded member
    QHash<QString, OleVariant> Values;      // by path and case-folded member
    QMultiHash<QString, int> OutParams;     // by the case-folded member
};

class TRecordedObject final : public IDispatch {
public:
    TRecordedObject(std::shared_ptr<TOleRecorder::TState> AState, QString AName, QString APath)
        : FState(std::move(AState)), FName(std::move(AName)), FPath(std::move(APath))
    {
    }

    OleVariant GetProp(const QString& AName, const QList<OleVariant>& AArgs) override
    {
        QList<OleVariant> args = AArgs;
        return Answer(AName, args, AArgs.isEmpty() ? AName : AName + ArgText(AArgs), AArgs.isEmpty());
    }

    void SetProp(const QString& AName, const OleVariant& AValue) override
    {
        Record(AName + QStringLiteral(" := ") + AValue.DebugText());
        CheckFailure(AName);
        FState->Values.insert(Key(AName), AValue);
    }

    OleVariant Invoke(const QString& AName, QList<OleVariant>& AArgs) override
    {
        for (const int i : FState->OutParams.values(AName.toCaseFolded()))
            if (i < AArgs.size())
                AArgs[i] = OleVariant(TDispatchPtr(std::make_shared<TRecordedObject>(
                    FState, AName + u'#' + QString::number(i), FPath + u'.' + AName + u'#' + QString::number(i))));
        const QString text = AName + ArgText(AArgs);
        if (AName.size() > 3 && AName.startsWith(QStringLiteral("set"), Qt::CaseInsensitive) && AArgs.size() == 1) {
            Record(text);
            CheckFailure(AName);
            FState->Values.insert(Key(AName.mid(3)), AArgs.first());
            return OleVariant();
        }
        return Answer(AName, AArgs, text, false);
    }

    QString DebugName() const override { return FName; }

private:
    static QString ArgText(const QList<OleVariant>& AArgs)
    {
        QStringList items;
        for (const OleVariant& a : AArgs)
            items.append(a.DebugText());
        return u'(' + items.join(QStringLiteral(", ")) + u')';
    }

    QString Key(const QString& AMember) const { return FPath + u'|' + AMember.toCaseFolded(); }

    void Record(const QString& AText) { FState->Lines.append(FName + u'.' + AText); }

    void CheckFailure(const QString& AMember) const
    {
        const QString message = FState->Failures.value(AMember.toCaseFolded());
        if (!message.isEmpty())
            throw EOleException(message);
    }

    OleVariant Answer(const QString& AName, const QList<OleVariant>& AArgs, const QString& AText, bool AProperty)
    {
        Record(AText);
        CheckFailure(AName);
        const auto answer = FState->Answers.constFind(AName.toCaseFolded());
        if (answer != FState->Answers.cend())
            return *answer;
        // What was stored under the member, or under its "get" form's property.
        QString stored = AName;
        if (!AProperty && AArgs.isEmpty() && AName.size() > 3 && AName.startsWith(QStringLiteral("get"), Qt::CaseInsensitive))
            stored = AName.mid(3);
        if (AArgs.isEmpty()) {
            const auto value = FState->Values.constFind(Key(stored));
            if (value != FState->Values.cend())
                return *value;
        }
        return OleVariant(TDispatchPtr(std::make_shared<TRecordedObject>(FState, AText, FPath + u'.' + AText)));
    }

    std::shared_ptr<TOleRecorder::TState> FState;
    QString FName;
    QString FPath;
};

TOleRecorder::TOleRecorder() : FState(std::make_shared<TState>()) {}

TOleRecorder::~TOleRecorder() = default;

TDispatchPtr TOleRecorder::Root(const QString& AName)
{
    return std::make_shared<TRecordedObject>(FState, AName, AName);
}

QStringList TOleRecorder::Calls() const
{
    return FState->Lines;
}

QStringList TOleRecorder::CallsWith(const QString& AText) const
{
    return FState->Lines.filter(AText);
}

void TOleRecorder::ClearCalls()
{
    FState->Lines.clear();
}

void TOleRecorder::Answer(const QString& AMember, const OleVariant& AValue)
{
    FState->Answers.insert(AMember.toCaseFolded(), AValue);
}

void TOleRecorder::OutParam(const QString& AMember, int AIndex)
{
    FState->OutParams.insert(AMember.toCaseFolded(), AIndex);
}

void TOleRecorder::Fail(const QString& AMember, const QString& AMessage)
{
    if (AMessage.isEmpty())
        FState->Failures.remove(AMember.toCaseFolded());
    else
        FState->Failures.insert(AMember.toCaseFolded(), AMessage);
}

}  // namespace vt::ole
