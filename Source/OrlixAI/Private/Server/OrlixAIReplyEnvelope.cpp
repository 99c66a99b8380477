#include "Server/OrlixAIReplyEnvelope.h"

#include "Dom/JsonValue.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	/**
	 * An archive that keeps what is written to it in blocks of a fixed size, so that a long text is never copied to
	 * grow, and joins them into room made once at the end.
	 */
	class FBlockByteWriter : public FArchive
	{
	public:
		FBlockByteWriter() { SetIsSaving(true); }

		virtual void Serialize(void* Data, int64 Num) override
		{
			const uint8* Bytes = static_cast<const uint8*>(Data);
			while (Num > 0)
			{
				if (Blocks.IsEmpty() || Blocks.Last().Num() == Blocks.Last().Max())
				{
					Blocks.AddDefaulted_GetRef().Reserve(BlockBytes);
				}
				TArray<uint8>& Block = Blocks.Last();
				const int32 NumTaken = static_cast<int32>(FMath::Min<int64>(Num, Block.Max() - Block.Num()));
				Block.Append(Bytes, NumTaken);
				Bytes += NumTaken;
				Num -= NumTaken;
				NumBytes += NumTaken;
			}
		}

		TArray<uint8> Join() const
		{
			TArray<uint8> Joined;
			Joined.Reserve(static_cast<int32>(NumBytes));
			for (const TArray<uint8>& Block : Blocks)
			{
				Joined.Append(Block);
			}
			return Joined;
		}

	private:
		static constexpr int32 BlockBytes = 64 * 1024;

		TArray<TArray<uint8>> Blocks;
		int64 NumBytes = 0;
	};
}

FString OrlixAIReplyEnvelope::Write(const TSharedRef<FJsonObject>& Object)
{
	FString Text;
	const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer =
		TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(Object, Writer);
	return Text;
}

TArray<uint8> OrlixAIReplyEnvelope::WriteUtf8(const TSharedRef<FJsonObject>& Object)
{
	FBlockByteWriter Writer;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<UTF8CHAR, TPrettyJsonPrintPolicy<UTF8CHAR>>::Create(&Writer));
	return Writer.Join();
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
