#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Internationalization/Text.h"
#include "Templates/SharedPointer.h"

namespace EMessageSeverity
{
	// Numbered as in the engine: lower is more severe.
	enum Type
	{
		CriticalError = 0,
		Error = 1,
		PerformanceWarning = 2,
		Warning = 3,
		Info = 4,
	};
}

namespace EMessageToken
{
	enum Type
	{
		Action,
		Actor,
		AssetName,
		Documentation,
		Image,
		Object,
		Severity,
		Text,
		Tutorial,
		URL,
		EdGraph,
		DynamicText,
		AssetData,
		Fix,
	};
}

// One part of a message; modules add kinds that link to objects or graphs.
class IMessageToken : public TSharedFromThis<IMessageToken>
{
public:
	virtual ~IMessageToken() = default;
	virtual EMessageToken::Type GetType() const = 0;
	virtual const FText& ToText() const { return CachedText; }

protected:
	FText CachedText;
};

class FTextToken : public IMessageToken
{
	// Only Create makes one.
	struct FPrivateToken
	{
		explicit FPrivateToken() = default;
	};

public:
	CORE_API static TSharedRef<FTextToken> Create(const FText& InMessage, bool InIsSourceLinkOnLeft = true);
	EMessageToken::Type GetType() const override { return EMessageToken::Text; }

	FTextToken(FPrivateToken, const FText& InMessage, bool InIsSourceLinkOnLeft)
		: bIsSourceLinkOnLeft(InIsSourceLinkOnLeft)
	{
		CachedText = InMessage;
	}

	bool IsSourceLinkOnLeft() const { return bIsSourceLinkOnLeft; }

private:
	/** Which side of the text a message log shows the message's source link on. */
	bool bIsSourceLinkOnLeft;
};

// A message of a severity made of tokens; its text is the tokens' texts joined with spaces.
class FTokenizedMessage : public TSharedFromThis<FTokenizedMessage>
{
public:
	// The first token is the severity's; a non-empty text becomes the next.
	CORE_API static TSharedRef<FTokenizedMessage> Create(EMessageSeverity::Type InSeverity, const FText& InMessageText = FText());

	CORE_API TSharedRef<FTokenizedMessage> AddToken(const TSharedRef<IMessageToken>& InToken);
	TSharedRef<FTokenizedMessage> AddText(const FText& InText) { return AddToken(FTextToken::Create(InText)); }
	CORE_API const TArray<TSharedRef<IMessageToken>>& GetMessageTokens() const;
	CORE_API EMessageSeverity::Type GetSeverity() const;
	// A severity token that stood for the old severity stands for the new one.
	CORE_API void SetSeverity(const EMessageSeverity::Type InSeverity);
	// The severity token is left out when it is the message's own; another one is written before as "Error:".
	CORE_API FText ToText() const;
	CORE_API static FText GetSeverityText(EMessageSeverity::Type InSeverity);

private:
	EMessageSeverity::Type Severity = EMessageSeverity::Info;
	TArray<TSharedRef<IMessageToken>> MessageTokens;
};

class FSeverityToken : public IMessageToken
{
	// Only Create makes one.
	struct FPrivateToken
	{
		explicit FPrivateToken() = default;
	};

public:
	CORE_API static TSharedRef<FSeverityToken> Create(EMessageSeverity::Type InSeverity);
	EMessageToken::Type GetType() const override { return EMessageToken::Severity; }
	EMessageSeverity::Type GetSeverity() const { return Severity; }

	FSeverityToken(FPrivateToken, EMessageSeverity::Type InSeverity)
		: Severity(InSeverity)
	{
		CachedText = FTokenizedMessage::GetSeverityText(InSeverity);
	}

private:
	EMessageSeverity::Type Severity;
};
