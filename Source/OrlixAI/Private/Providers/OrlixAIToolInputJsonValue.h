#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"
#include "HAL/CriticalSection.h"

/**
 * A tool call's input, kept as the text the service streamed for it until something asks for the object, then parsed
 * once. A long reply ends many calls; building every input's tree as its call ends would cost most of reading the
 * stream, while each input is read only when its call runs or the conversation is written. The text waits in UTF-8
 * where that is smaller and reads back the same (OrlixAIKeptText). Text that is no input ParseToolInputObject reads
 * reads as an empty object, as an input the service sent without members. A read of any other value changes nothing,
 * so readers on several threads need no lock; the first read of this one parses, so it takes a lock: the blocks of a
 * reply go on in documents that other threads write out (telemetry is sent from the game thread).
 */
class FToolInputJsonValue : public FJsonValue
{
public:
	/** Keeps a copy of InText, made at its length. */
	explicit FToolInputJsonValue(FStringView InText);

	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;
	virtual bool TryGetObject(TSharedPtr<FJsonObject>*& OutObject) override;
	virtual const TSharedPtr<FJsonObject>& AsObject() const override;

protected:
	virtual FString GetType() const override;
	/** Called once, under the lock, when the text is not empty and reads as no input. */
	virtual void OnNotAnInput(const FString& InputText) const {}

private:
	TSharedPtr<FJsonObject>& Parsed() const;

	mutable FCriticalSection ParseLock;
	/** The text as a string value in its smaller form, until it is parsed. */
	mutable TSharedPtr<FJsonValue> TextValue;
	mutable TSharedPtr<FJsonObject> Object;
};
