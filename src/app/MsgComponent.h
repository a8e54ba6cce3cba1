#ifndef BRENN_APP_MSGCOMPONENT_H
#define BRENN_APP_MSGCOMPONENT_H

#include <QObject>
#include <QString>
#include <QStringList>

class TMsgArray;

// The message table as a component of the window, so the form translator reaches its
// texts and box captions like any other property ("MessagesText", "ErrorCaption", ...).
class TMsgComponent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList MessagesText READ MessagesText WRITE SetMessagesText)
    Q_PROPERTY(QString AgainCheckCaption READ AgainCheckCaption WRITE SetAgainCheckCaption)
    Q_PROPERTY(QString InformationCaption READ InformationCaption WRITE SetInformationCaption)
    Q_PROPERTY(QString WarningCaption READ WarningCaption WRITE SetWarningCaption)
    Q_PROPERTY(QString ErrorCaption READ ErrorCaption WRITE SetErrorCaption)
    Q_PROPERTY(QString QuestionCaption READ QuestionCaption WRITE SetQuestionCaption)

public:
    // `messages` must outlive the component.
    TMsgComponent(TMsgArray& messages, QObject* owner);

    // The texts of the table in line order; writing replaces them line by line.
    QStringList MessagesText() const;
    void SetMessagesText(const QStringList& texts);
    QString AgainCheckCaption() const;
    void SetAgainCheckCaption(const QString& text);
    QString InformationCaption() const;
    void SetInformationCaption(const QString& text);
    QString WarningCaption() const;
    void SetWarningCaption(const QString& text);
    QString ErrorCaption() const;
    void SetErrorCaption(const QString& text);
    QString QuestionCaption() const;
    void SetQuestionCaption(const QString& text);

private:
    TMsgArray& FMessages;
};

#endif
