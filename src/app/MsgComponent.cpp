#include "app/MsgComponent.h"

#include "support/MsgArray.h"

namespace
{

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TMsgComponent::TMsgComponent(TMsgArray& messages, QObject* owner)
    : QObject(owner)
    , FMessages(messages)
{
}

QStringList TMsgComponent::MessagesText() const
{
    QStringList texts;
    for (const std::string& text : FMessages.MessagesText())
        texts << Q(text);
    return texts;
}

void TMsgComponent::SetMessagesText(const QStringList& texts)
{
    std::vector<std::string> lines;
    for (const QString& text : texts)
        lines.push_back(text.toStdString());
    FMessages.SetMessagesText(lines);
}

QString TMsgComponent::AgainCheckCaption() const
{
    return Q(FMessages.AgainCheckCaption());
}
void TMsgComponent::SetAgainCheckCaption(const QString& text)
{
    FMessages.SetAgainCheckCaption(text.toStdString());
}
QString TMsgComponent::InformationCaption() const
{
    return Q(FMessages.InformationCaption());
}
void TMsgComponent::SetInformationCaption(const QString& text)
{
    FMessages.SetInformationCaption(text.toStdString());
}
QString TMsgComponent::WarningCaption() const
{
    return Q(FMessages.WarningCaption());
}
void TMsgComponent::SetWarningCaption(const QString& text)
{
    FMessages.SetWarningCaption(text.toStdString());
}
QString TMsgComponent::ErrorCaption() const
{
    return Q(FMessages.ErrorCaption());
}
void TMsgComponent::SetErrorCaption(const QString& text)
{
    FMessages.SetErrorCaption(text.toStdString());
}
QString TMsgComponent::QuestionCaption() const
{
    return Q(FMessages.QuestionCaption());
}
void TMsgComponent::SetQuestionCaption(const QString& text)
{
    FMessages.SetQuestionCaption(text.toStdString());
}
