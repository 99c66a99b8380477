/*
 * Checks the JSON envelope around tool replies and the reading of request bodies. Replies are
 * caught by a completion callback that stores status, content type and text, or the raw bytes
 * where the encoding itself is under test. The success body, which is written straight to UTF-8,
 * is compared with a second way of producing it: the engine's own pretty writer, or the same
 * writer given the whole text at once. Error replies are compared with a full expected text, and
 * request bodies are judged by whether an object comes back.
 */
#include "HttpServerResponse.h"
#include "OrlixAIModule.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "Server/OrlixAIReplyEnvelope.h"
#include "StringPrinters.h"
#include "Utf8Bytes.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
	// What the last reply held, and how many replies came.
	struct FSent
	{
		// Starts as Unknown so that a completion that is never called cannot pass for an Ok reply.
		EHttpServerResponseCodes Code = EHttpServerResponseCodes::Unknown;
		FString ContentType;
		FString Text;
		int32 Calls = 0;
	};

	/** A completion that records what it was called with. */
	FHttpResultCallback Recorder(FSent& Sent)
	{
		// Holds Sent by reference, so the FSent must outlive the callback. The tests read it right
		// after the send returns and so rely on the completion being called before that.
		return [&Sent](TUniquePtr<FHttpServerResponse>&& Response) {
			++Sent.Calls;
			Sent.Code = Response->Code;
			// A header name maps to a list of values; the first one is kept.
			Sent.ContentType = Response->Headers.FindRef(TEXT("content-type"))[0];
			Sent.Text = Utf8BytesToString(Response->Body);
		};
	}

	// Sends an error with a fixed message and returns the body's text. An error reply still has
	// status 200, so a client can see the failure only in "success": false.
	FString SendError(const FString& Code, const TArray<FString>& Suggestions)
	{
		FSent Sent;
		FOrlixAIModule::SendError(Recorder(Sent), Code, TEXT("Something failed"), Suggestions);
		// Exactly one reply per request: neither a forgotten completion nor a second call gets
		// through.
		EXPECT_EQ(Sent.Calls, 1);
		EXPECT_EQ(Sent.Code, EHttpServerResponseCodes::Ok);
		EXPECT_TRUE(Sent.Text.Contains(TEXT("\"success\": false"), ESearchCase::CaseSensitive));
		return Sent.Text;
	}

	FString ErrorText(const char* Code, const char* SuggestionLines)
	{
		// SuggestionLines comes in already laid out, because the pretty printer writes an empty
		// list as [] on one line but a filled one over several. %hs takes the narrow strings in a
		// wide format.
		return FString::Printf(TEXT("{\n\t\"success\": false,\n\t\"error\":\n\t{\n\t\t\"error_code\": \"%hs\",\n\t\t\"message\": \"Something failed\",\n\t\t\"suggestions\": %hs\n\t}\n}"),
			Code, SuggestionLines);
	}

	TSharedPtr<FJsonObject> Parse(const TArray<uint8>& Body)
	{
		FHttpServerRequest Request;
		Request.Body = Body;
		return FOrlixAIModule::ParseRequestBody(Request);
	}

	TArray<uint8> Bytes(std::initializer_list<uint8> Prefix, const char* Text)
	{
		// Prefix holds bytes that cannot stand in a plain text, such as a byte-order mark. strlen
		// leaves out the closing zero, which would otherwise become part of the body.
		TArray<uint8> Result(Prefix);
		Result.Append(reinterpret_cast<const uint8*>(Text), static_cast<int32>(strlen(Text)));
		return Result;
	}
}

TEST(ReplyEnvelopeTest, SuccessIsWrittenPrettyAsJsonWithStatus200)
{
	// The three sends reuse one FSent; each reply overwrites the fields of the one before.
	FSent Sent;
	// Null data leaves the "data" member out, whereas an empty object below is written as an empty
	// "data" object.
	FOrlixAIModule::SendSuccess(Recorder(Sent), nullptr);
	EXPECT_EQ(Sent.Text, FString(TEXT("{\n\t\"success\": true\n}")));
	EXPECT_EQ(Sent.Code, EHttpServerResponseCodes::Ok);
	EXPECT_EQ(Sent.ContentType, FString(TEXT("application/json;charset=utf-8")));

	FOrlixAIModule::SendSuccess(Recorder(Sent), MakeShared<FJsonObject>());
	EXPECT_EQ(Sent.Text, FString(TEXT("{\n\t\"success\": true,\n\t\"data\":\n\t{\n\t}\n}")));

	const TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("name"), TEXT("BP_\u00e9"));
	FOrlixAIModule::SendSuccess(Recorder(Sent), Data);
	EXPECT_EQ(Sent.Text, FString(TEXT("{\n\t\"success\": true,\n\t\"data\":\n\t{\n\t\t\"name\": \"BP_\u00e9\"\n\t}\n}")));
}

// A success reply is written in UTF-8 as it goes: the bytes of its body must be those of the pretty text converted, for
// every kind of text, long runs of characters of several bytes included (past the blocks the body is gathered in).
TEST(ReplyEnvelopeTest, SuccessBodyIsTheTextFormInUtf8)
{
	FString Long;
	for (int32 Index = 0; Index < 40000; ++Index)
	{
		const TCHAR* const Pieces[] = {TEXT("x"), TEXT("\u00e9"), TEXT("\U0001F600"), TEXT("\u4e2d"), TEXT("\""), TEXT("\n")};
		// 7 and 6 share no factor, so the index passes through all six pieces. Six pieces take 1 +
		// 2 + 4 + 3 + 2 + 2 = 14 bytes once the quote and the line break are escaped, so 40,000
		// pieces make about 93,000 bytes, more than one 64 KiB block.
		Long += Pieces[(Index * 7) % UE_ARRAY_COUNT(Pieces)];
	}
	// ConstructFromPtrSize takes the length because the control character case holds a zero in its
	// middle, where a plain construction would end. In the surrogate case the spaces end the hex
	// escapes and keep the halves from forming a pair: 3 halves, 2 letters and 4 spaces make 9
	// units.
	const TPair<const char*, FString> Cases[] = {
		{"plain", TEXT("BeginPlay")},
		{"every escape", TEXT("q\" b\\ s/ \b\f\n\r\t")},
		{"control characters", FString::ConstructFromPtrSize(TEXT("a\u0001b\u001fc\u0000d"), 7)},
		{"several bytes", TEXT("\u00e9 \u4e2d \U0001F600 \uFFFF")},
		{"lone surrogates", FString::ConstructFromPtrSize(TEXT("\xD83D a \xDE00 b \xD83D"), 9)},
		{"a long mix", Long},
	};
	for (const TPair<const char*, FString>& Case : Cases)
	{
		SCOPED_TRACE(Case.Key);
		const TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
		Data->SetStringField(TEXT("text"), Case.Value);
		Data->SetNumberField(TEXT("count"), 3);
		const TSharedRef<FJsonObject> Envelope = MakeShared<FJsonObject>();
		Envelope->SetBoolField(TEXT("success"), true);
		Envelope->SetObjectField(TEXT("data"), Data);
		FString Text;
		// The reference goes the long way, the whole text first and the conversion after, and so
		// shares no step with a writer that encodes as it goes.
		FJsonSerializer::Serialize(Envelope, TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text));
		const FTCHARToUTF8 Expected(*Text, Text.Len());

		std::string Body;
		// Takes the raw bytes and not a Recorder, which decodes the body and could hide a
		// difference in the bytes.
		FOrlixAIModule::SendSuccess([&Body](TUniquePtr<FHttpServerResponse>&& Response)
			{ Body.assign(reinterpret_cast<const char*>(Response->Body.GetData()), Response->Body.Num()); },
			Data);
		EXPECT_EQ(Body, std::string(Expected.Get(), Expected.Length()));
	}
}

// A long text can be written into a success reply piece by piece: the body must be the one written with the whole text
// in that member, wherever the member stands and wherever the pieces and the body's 64 KiB blocks begin and end.
TEST(ReplyEnvelopeTest, ATextWrittenInPiecesIsTheTextWrittenWhole)
{
	FString Mixed;
	for (int32 Index = 0; Index < 30000; ++Index)
	{
		const TCHAR* const Units[] = {TEXT("x"), TEXT("\u00e9"), TEXT("\U0001F600"), TEXT("\u4e2d"), TEXT("\""), TEXT("\n"), TEXT("\\"), TEXT("\u0001")};
		// 5 and 8 share no factor, so all eight units occur. Eight units take 22 bytes when
		// escaped, the control character alone 6 of them, so Mixed comes to about 82,500 bytes and
		// by itself crosses a block's end.
		Mixed += Units[(Index * 5) % UE_ARRAY_COUNT(Units)];
	}
	struct FCase
	{
		const char* Why;
		TArray<FString> Pieces;
		// How many of the three other members come before the text: 0 puts it first, 3 last.
		int32 MembersBefore;
	};
	const FCase Cases[] = {
		{"one piece between other members", {TEXT("Begin Object Name=\"K2Node_Event_0\"\n")}, 1},
		{"no pieces: an empty text", {}, 1},
		{"empty pieces among others", {TEXT(""), TEXT("a\tb\n"), TEXT(""), TEXT("c\\d\n"), TEXT("")}, 1},
		{"the member first", {TEXT("q\" \u0002 \u00e9\n"), TEXT("\U0001F600\r\n")}, 0},
		{"the member last", {TEXT("one\n"), TEXT("two\n")}, 3},
		{"pieces of several blocks each, escapes and several-byte characters across the blocks", {Mixed, Mixed.Left(40001), Mixed}, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The text's member among members of each kind, at the case's place.
		const auto MakeData = [&Case](const FString& Text)
		{
			const TPair<const TCHAR*, TSharedPtr<FJsonValue>> Others[] = {
				{TEXT("graph"), MakeShared<FJsonValueString>(TEXT("EventGraph"))},
				{TEXT("node_count"), MakeShared<FJsonValueNumber>(2)},
				{TEXT("nodes"), MakeShared<FJsonValueArray>(OrlixAIReplyEnvelope::MakeStringArray({TEXT("a"), TEXT("b")}))},
			};
			constexpr int32 NumOthers = UE_ARRAY_COUNT(Others);
			const TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
			// Runs one step past the last member, since a text with three members before it is
			// added at Index 3. With MembersBefore 1 the order is graph, t3d, node_count, nodes.
			for (int32 Index = 0; Index <= NumOthers; ++Index)
			{
				if (Index == Case.MembersBefore)
				{
					Data->SetStringField(TEXT("t3d"), Text);
				}
				if (Index < NumOthers)
				{
					Data->SetField(Others[Index].Key, Others[Index].Value);
				}
			}
			return Data;
		};
		// The pieces are joined with nothing between them, as the writer must not add anything at
		// a seam.
		const TArray<uint8> Whole = OrlixAIReplyEnvelope::WriteSuccessUtf8(MakeData(FString::Join(Case.Pieces, TEXT(""))));
		// The object still carries the member, with an empty text: it marks the place, and the
		// name "t3d" says which member the pieces fill.
		const TArray<uint8> Pieced = OrlixAIReplyEnvelope::WriteSuccessUtf8(MakeData(FString()), TEXT("t3d"),
			[&Case](OrlixAIReplyEnvelope::FTextPieceSink AppendPiece)
			{
				// With no pieces the sink is never called, and the member must still come out as
				// an empty text.
				for (const FString& Piece : Case.Pieces)
				{
					AppendPiece(Piece);
				}
			});
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(Pieced.GetData()), Pieced.Num()),
			std::string(reinterpret_cast<const char*>(Whole.GetData()), Whole.Num()));
	}
}

TEST(ReplyEnvelopeTest, ErrorsGetTheirCodesDefaultSuggestionsOnlyWhenNoneAreGiven)
{
	struct FCase
	{
		const char* Why;
		const TCHAR* Code;
		TArray<FString> Suggestions;
		FString Expected;
	};
	// A default is looked up by the whole code, ignoring case: "validation_error" finds its row,
	// but BLUEPRINT_NOT_FOUND_TWICE does not find the one of BLUEPRINT_NOT_FOUND. The reply
	// repeats the code as it was given. A code without a row, the empty one included, gets an
	// empty list, not a missing member.
	const FCase Cases[] = {
		{"defaults match the code ignoring case and keep its spelling", TEXT("validation_error"), {},
			ErrorText("validation_error", "[\n\t\t\t\"Review the tool's input_schema for required fields\"\n\t\t]")},
		{"own suggestions replace the defaults", TEXT("BLUEPRINT_NOT_FOUND"), {TEXT("Try /Game/BP_Hero")},
			ErrorText("BLUEPRINT_NOT_FOUND", "[\n\t\t\t\"Try /Game/BP_Hero\"\n\t\t]")},
		{"two default suggestions in order", TEXT("BLUEPRINT_NOT_FOUND"), {},
			ErrorText("BLUEPRINT_NOT_FOUND", "[\n\t\t\t\"Check the asset path is correct (e.g. /Game/Blueprints/BP_MyActor)\",\n\t\t\t"
				"\"Use search_assets with class_filter=\\\"Blueprint\\\" to find the correct path by name\"\n\t\t]")},
		{"a code of no row", TEXT("NODE_NOT_FOUND"), {}, ErrorText("NODE_NOT_FOUND", "[]")},
		{"a code that only begins with a row's code", TEXT("BLUEPRINT_NOT_FOUND_TWICE"), {}, ErrorText("BLUEPRINT_NOT_FOUND_TWICE", "[]")},
		{"an empty code", TEXT(""), {}, ErrorText("", "[]")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(SendError(Case.Code, Case.Suggestions), Case.Expected);
	}
	// For these three codes a part of the default text is enough; their spelling varies to show
	// again that case does not matter.
	EXPECT_TRUE(SendError(TEXT("GRAPH_NOT_FOUND"), {}).Contains(TEXT("Common graph names: EventGraph")));
	EXPECT_TRUE(SendError(TEXT("missing_field"), {}).Contains(TEXT("Check the required fields in the tool schema")));
	EXPECT_TRUE(SendError(TEXT("Import_Failed"), {}).Contains(TEXT("Use LINK_* for PinId and GUID_* for NodeGuid placeholders")));
}

TEST(ReplyEnvelopeTest, ParseRequestBodyTakesOnlyAJsonObject)
{
	struct FCase
	{
		const char* Why;
		TArray<uint8> Body;
		bool bObject;
	};
	// Valid JSON that is no object is refused like broken JSON. The UTF-16 bodies are spelled byte
	// by byte because their zeros would end a C string; the mark in front tells the byte order.
	const FCase Cases[] = {
		{"empty body", {}, false},
		{"top-level array", Bytes({}, "[1, 2]"), false},
		{"bare number", Bytes({}, "42"), false},
		{"object cut off", Bytes({}, "{\"a\": 1"), false},
		{"empty object", Bytes({}, "{}"), true},
		{"UTF-8 byte-order mark", Bytes({0xEF, 0xBB, 0xBF}, "{\"a\": 1}"), true},
		{"UTF-16 little-endian", {0xFF, 0xFE, '{', 0, '}', 0}, true},
		{"UTF-16 big-endian", {0xFE, 0xFF, 0, '{', 0, '}'}, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A refused body gives a null pointer, so validity is the whole answer.
		EXPECT_EQ(Parse(Case.Body).IsValid(), Case.bObject);
	}
	EXPECT_EQ(Parse(Bytes({}, "{\"name\": \"\xc3\xa9\"}"))->GetStringField(TEXT("name")), FString(TEXT("\u00e9")));
}
