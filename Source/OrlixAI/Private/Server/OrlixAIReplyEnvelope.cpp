#include "Server/OrlixAIReplyEnvelope.h"

#include "Dom/JsonValue.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "Serialization/MemoryWriter.h"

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

	using FReplyWriter = TJsonWriter<UTF8CHAR, TPrettyJsonPrintPolicy<UTF8CHAR>>;

	/**
	 * Writes Piece into Body escaped as the writer escapes a whole string, through Scratch: a string written alone in
	 * the condensed form is its escaped text between two quotes, which are left out. Escapes go character by
	 * character, so pieces that split no character come out as the whole text would.
	 */
	void AppendEscapedPiece(FBlockByteWriter& Body, TArray<uint8>& Scratch, const FString& Piece)
	{
		Scratch.Reset();
		FMemoryWriter ScratchWriter(Scratch);
		TJsonWriterFactory<UTF8CHAR, TCondensedJsonPrintPolicy<UTF8CHAR>>::Create(&ScratchWriter)->WriteValue(Piece);
		Body.Serialize(Scratch.GetData() + 1, Scratch.Num() - 2);
	}

	/** The success envelope around Data; its member PiecedKey, when given, written from WritePieces's pieces. */
	TArray<uint8> WriteSuccessEnvelope(const TSharedPtr<FJsonObject>& Data, const FString* PiecedKey,
		TFunctionRef<void(OrlixAIReplyEnvelope::FTextPieceSink AppendPiece)> WritePieces)
	{
		FBlockByteWriter Body;
		const TSharedRef<FReplyWriter> Writer = TJsonWriterFactory<UTF8CHAR, TPrettyJsonPrintPolicy<UTF8CHAR>>::Create(&Body);
		Writer->WriteObjectStart();
		Writer->WriteValue(TEXT("success"), true);
		if (Data.IsValid())
		{
			Writer->WriteObjectStart(TEXT("data"));
			for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : Data->Values)
			{
				if (!PiecedKey || !Member.Key.Equals(*PiecedKey, ESearchCase::CaseSensitive))
				{
					FJsonSerializer::Serialize(Member.Value, Member.Key, Writer, false);
					continue;
				}
				// The member's name and opening quote as the writer puts them, the pieces, the closing quote.
				Writer->WriteRawJSONValue(Member.Key, TEXT("\""));
				TArray<uint8> Scratch;
				WritePieces([&Body, &Scratch](const FString& Piece) { AppendEscapedPiece(Body, Scratch, Piece); });
				UTF8CHAR Quote = UTF8CHAR('"');
				Body.Serialize(&Quote, 1);
			}
			Writer->WriteObjectEnd();
		}
		Writer->WriteObjectEnd();
		return Body.Join();
	}
}

FString OrlixAIReplyEnvelope::Write(const TSharedRef<FJsonObject>& Object)
{
	FString Text;
	const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer =
		TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(Object, Writer);
	return Text;
}

TArray<uint8> OrlixAIReplyEnvelope::WriteSuccessUtf8(const TSharedPtr<FJsonObject>& Data)
{
	return WriteSuccessEnvelope(Data, nullptr, [](FTextPieceSink) {});
}

TArray<uint8> OrlixAIReplyEnvelope::WriteSuccessUtf8(const TSharedRef<FJsonObject>& Data, const FString& PiecedKey, TFunctionRef<void(FTextPieceSink AppendPiece)> WritePieces)
{
	return WriteSuccessEnvelope(Data, &PiecedKey, WritePieces);
}

const FString& OrlixAIReplyEnvelope::BodyContentType()
{
	static const FString ContentType(TEXT("application/json;charset=utf-8"));
	return ContentType;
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
