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
public:
	static TSharedRef<FTextToken> Create(const FText& InMessage) { return MakeShared<FTextToken>(InMessage); }
	explicit FTextToken(const FText& InMessage) { CachedText = InMessage; }
	EMessageToken::Type GetType() const override { return EMessageToken::Text; }
};

// A message of a severity made of tokens; its text is the tokens' texts joined with spaces.
class FTokenizedMessage : public TSharedFromThis<FTokenizedMessage>
{
public:
	// A non-empty text becomes the first token.
	CORE_API static TSharedRef<FTokenizedMessage> Create(EMessageSeverity::Type InSeverity, const FText& InMessageText = FText());

	CORE_API TSharedRef<FTokenizedMessage> AddToken(const TSharedRef<IMessageToken>& InToken);
	TSharedRef<FTokenizedMessage> AddText(const FText& InText) { return AddToken(FTextToken::Create(InText)); }
	const TArray<TSharedRef<IMessageToken>>& GetMessageTokens() const { return MessageTokens; }
	CORE_API EMessageSeverity::Type GetSeverity() const;
	void SetSeverity(const EMessageSeverity::Type InSeverity) { Severity = InSeverity; }
	CORE_API FText ToText() const;

private:
	EMessageSeverity::Type Severity = EMessageSeverity::Info;
	TArray<TSharedRef<IMessageToken>> MessageTokens;
};
