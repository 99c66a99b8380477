/*
 * Each object accessor goes through Parsed, which under the lock trades the kept text for an
 * object on the first read and returns that same object afterwards.
 */
#include "Providers/OrlixAIToolInputJsonValue.h"

#include "Dom/JsonObject.h"
#include "Misc/ScopeLock.h"
#include "OrlixAILLMProvider.h"
#include "Providers/OrlixAIKeptText.h"

FToolInputJsonValue::FToolInputJsonValue(FStringView InText)
	: TextValue(OrlixAIKeptText::MakeStringValue(InText))
{
	// Set at once, so a type check sees an object without causing the parse.
	Type = EJson::Object;
}

bool FToolInputJsonValue::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	OutObject = &Parsed();
	return true;
}

bool FToolInputJsonValue::TryGetObject(TSharedPtr<FJsonObject>*& OutObject)
{
	OutObject = &Parsed();
	return true;
}

const TSharedPtr<FJsonObject>& FToolInputJsonValue::AsObject() const
{
	return Parsed();
}

FString FToolInputJsonValue::GetType() const
{
	return TEXT("Object");
}

TSharedPtr<FJsonObject>& FToolInputJsonValue::Parsed() const
{
	FScopeLock Lock(&ParseLock);
	if (!Object.IsValid())
	{
		const FString Text = TextValue->AsString();
		TextValue.Reset();
		Object = ParseToolInputObject(Text);
		if (!Object.IsValid())
		{
			if (!Text.IsEmpty())
			{
				OnNotAnInput(Text);
			}
			// Object is valid after the first pass whatever the text was, so the released
			// TextValue is not read again.
			Object = MakeShared<FJsonObject>();
		}
	}
	return Object;
}
