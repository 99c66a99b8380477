#include "Server/OrlixAIReplyEnvelope.h"

#include "Dom/JsonValue.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

FString OrlixAIReplyEnvelope::Write(const TSharedRef<FJsonObject>& Object)
{
	FString Text;
	const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer =
		TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(Object, Writer);
	return Text;
}

TSharedRef<FJsonObject> OrlixAIReplyEnvelope::MakeFailure(const TSharedRef<FJsonObject>& Error)
{
	TSharedRef<FJsonObject> Envelope = MakeShared<FJsonObject>();
	Envelope->SetBoolField(TEXT("success"), false);
	Envelope->SetObjectField(TEXT("error"), Error);
	return Envelope;
}

TArray<TSharedPtr<FJsonValue>> OrlixAIReplyEnvelope::MakeStringArray(const TArray<FString>& Strings)
{
	TArray<TSharedPtr<FJsonValue>> Values;
	Values.Reserve(Strings.Num());
	for (const FString& String : Strings)
	{
		Values.Add(MakeShared<FJsonValueString>(String));
	}
	return Values;
}

void OrlixAIReplyEnvelope::WriteOperationFailure(FJsonObject& Result, const FString& ErrorCode, const FString& Message, const TArray<FString>& Suggestions)
{
	Result.SetBoolField(TEXT("success"), false);
	Result.SetStringField(TEXT("error_code"), ErrorCode);
	Result.SetStringField(TEXT("error"), Message);
	if (!Suggestions.IsEmpty())
	{
		Result.SetArrayField(TEXT("suggestions"), MakeStringArray(Suggestions));
	}
}
