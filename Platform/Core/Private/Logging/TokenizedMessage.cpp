/*
 * Builds messages from a severity and an ordered list of tokens, and flattens them to text. The
 * severity is held twice, in a field and usually in a leading severity token; SetSeverity keeps
 * the two in step, and ToText compares them to decide whether to print a prefix.
 */
#include "Logging/TokenizedMessage.h"

EMessageSeverity::Type FTokenizedMessage::GetSeverity() const
{
	return Severity;
}

void FTokenizedMessage::SetSeverity(const EMessageSeverity::Type InSeverity)
{
	if (Severity == InSeverity)
	{
		return;
	}
	// Only a leading token that still shows the old severity is replaced; one added with another
	// severity stays. The field must therefore change last.
	if (!MessageTokens.IsEmpty() && MessageTokens[0]->GetType() == EMessageToken::Severity
		&& StaticCastSharedRef<FSeverityToken>(MessageTokens[0])->GetSeverity() == Severity)
	{
		MessageTokens[0] = FSeverityToken::Create(InSeverity);
	}
	Severity = InSeverity;
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::Create(EMessageSeverity::Type InSeverity, const FText& InMessageText)
{
	TSharedRef<FTokenizedMessage> Message = MakeShared<FTokenizedMessage>();
	Message->SetSeverity(InSeverity);
	Message->AddToken(FSeverityToken::Create(InSeverity));
	if (!InMessageText.IsEmpty())
	{
		Message->AddText(InMessageText);
	}
	return Message;
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::AddToken(const TSharedRef<IMessageToken>& InToken)
{
	MessageTokens.Add(InToken);
	// Needs a message already owned by a shared reference, as Create makes it.
	return AsShared();
}

FText FTokenizedMessage::ToText() const
{
	FString Result;
	int32 TokenIndex = 0;
	if (!MessageTokens.IsEmpty() && MessageTokens[0]->GetType() == EMessageToken::Severity)
	{
		// A leading severity token is never printed itself. With the text Low, a matching token
		// gives "Low", an Info token on an Error message gives "Error: Low", and no leading token
		// gives "Error Low".
		if (StaticCastSharedRef<FSeverityToken>(MessageTokens[0])->GetSeverity() != Severity)
		{
			Result = GetSeverityText(Severity).ToString() + TEXT(":");
		}
		TokenIndex = 1;
	}
	else
	{
		Result = GetSeverityText(Severity).ToString();
	}
	for (; TokenIndex < MessageTokens.Num(); ++TokenIndex)
	{
		if (!Result.IsEmpty())
		{
			Result += TEXT(" ");
		}
		Result += MessageTokens[TokenIndex]->ToText().ToString();
	}
	return FText::FromString(MoveTemp(Result));
}

FText FTokenizedMessage::GetSeverityText(EMessageSeverity::Type InSeverity)
{
	switch (InSeverity)
	{
	case EMessageSeverity::Error:
		return FText::FromString(TEXT("Error"));
	case EMessageSeverity::PerformanceWarning:
		return FText::FromString(TEXT("Performance Warning"));
	case EMessageSeverity::Warning:
		return FText::FromString(TEXT("Warning"));
	case EMessageSeverity::Info:
		return FText::FromString(TEXT("Info"));
	default:
		// Empty text here makes ToText start a message that has no leading severity token without
		// a space.
		return FText::GetEmpty();
	}
}

const TArray<TSharedRef<IMessageToken>>& FTokenizedMessage::GetMessageTokens() const
{
	return MessageTokens;
}

TSharedRef<FTextToken> FTextToken::Create(const FText& InMessage, bool InIsSourceLinkOnLeft)
{
	return MakeShared<FTextToken>(FPrivateToken(), InMessage, InIsSourceLinkOnLeft);
}

TSharedRef<FSeverityToken> FSeverityToken::Create(EMessageSeverity::Type InSeverity)
{
	return MakeShared<FSeverityToken>(FPrivateToken(), InSeverity);
}
