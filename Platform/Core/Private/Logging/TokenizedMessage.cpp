#include "Logging/TokenizedMessage.h"

EMessageSeverity::Type FTokenizedMessage::GetSeverity() const
{
	return Severity;
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::Create(EMessageSeverity::Type InSeverity, const FText& InMessageText)
{
	TSharedRef<FTokenizedMessage> Message = MakeShared<FTokenizedMessage>();
	Message->SetSeverity(InSeverity);
	if (!InMessageText.IsEmpty())
	{
		Message->AddText(InMessageText);
	}
	return Message;
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::AddToken(const TSharedRef<IMessageToken>& InToken)
{
	MessageTokens.Add(InToken);
	return AsShared();
}

FText FTokenizedMessage::ToText() const
{
	FString Result;
	for (const TSharedRef<IMessageToken>& Token : MessageTokens)
	{
		if (!Result.IsEmpty())
		{
			Result += TEXT(" ");
		}
		Result += Token->ToText().ToString();
	}
	return FText::FromString(MoveTemp(Result));
}
