// The message queue as a value: order, ids, the steer slot and the page's JSON.

#include "OrlixAIMessageQueue.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace
{
	std::vector<std::string> Texts(const FOrlixAIMessageQueue& Queue)
	{
		std::vector<std::string> Result;
		if (Queue.PendingSteer.IsSet())
		{
			Result.push_back(TCHAR_TO_UTF8(*Queue.PendingSteer->Text));
		}
		for (const FQueuedMessage& Message : Queue.Messages)
		{
			Result.push_back(TCHAR_TO_UTF8(*Message.Text));
		}
		return Result;
	}

	std::vector<std::string> DrainTexts(FOrlixAIMessageQueue& Queue)
	{
		std::vector<std::string> Result;
		while (TOptional<FQueuedMessage> Next = Queue.PickNext())
		{
			Result.push_back(TCHAR_TO_UTF8(*Next->Text));
		}
		return Result;
	}

	/** A queue holding one message per text, in order; their ids in OutIds. */
	FOrlixAIMessageQueue MakeQueue(std::initializer_list<const TCHAR*> TextsInOrder, TArray<FString>& OutIds)
	{
		FOrlixAIMessageQueue Queue;
		for (const TCHAR* Text : TextsInOrder)
		{
			OutIds.Add(Queue.Enqueue(Text, TEXT(""), TEXT("")));
		}
		return Queue;
	}
}

TEST(MessageQueueTest, IdsAreFreshPlainDigitGuidsAndEveryMessageKeepsItsPlace)
{
	FOrlixAIMessageQueue Queue;
	EXPECT_TRUE(Queue.IsEmpty());
	EXPECT_FALSE(Queue.PickNext().IsSet());

	TSet<FString> Seen;
	for (int32 Index = 0; Index < 20; ++Index)
	{
		const FString Id = Index % 2 ? FOrlixAIMessageQueue::MakeId() : Queue.Enqueue(FString::Printf(TEXT("m%d"), Index), TEXT(""), TEXT(""));
		EXPECT_EQ(Id.Len(), 32) << TCHAR_TO_UTF8(*Id);
		for (int32 Char = 0; Char < Id.Len(); ++Char)
		{
			EXPECT_TRUE(FChar::IsDigit(Id[Char]) || (Id[Char] >= 'A' && Id[Char] <= 'F')) << TCHAR_TO_UTF8(*Id);
		}
		bool bSeen = false;
		Seen.Add(Id, &bSeen);
		EXPECT_FALSE(bSeen);
	}
	EXPECT_FALSE(Queue.IsEmpty());
	EXPECT_EQ(Queue.FindIndex(Queue.Messages[3].Id.ToLower()), 3) << "ids compare ignoring case";
	EXPECT_EQ(Queue.FindIndex(TEXT("nope")), -1);
	EXPECT_EQ(DrainTexts(Queue), (std::vector<std::string>{"m0", "m2", "m4", "m6", "m8", "m10", "m12", "m14", "m16", "m18"}));
	EXPECT_TRUE(Queue.IsEmpty());
}

TEST(MessageQueueTest, MoveClampsAnyIndexAndKnownIdsAreTheOnlyOnesThatChangeAnything)
{
	struct FMoveCase
	{
		std::initializer_list<const TCHAR*> Start;
		int32 Which;
		int32 NewIndex;
		std::vector<std::string> Expected;
		const char* Why;
	};
	const FMoveCase Cases[] = {
		{{TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D")}, 3, 0, {"D", "A", "B", "C"}, "last to front"},
		{{TEXT("X"), TEXT("Y"), TEXT("Z")}, 0, 99, {"Y", "Z", "X"}, "past the end goes last"},
		{{TEXT("P"), TEXT("Q2")}, 1, -1, {"Q2", "P"}, "a negative index goes first"},
		{{TEXT("A"), TEXT("B"), TEXT("C")}, 1, 1, {"A", "B", "C"}, "already there"},
		{{TEXT("A"), TEXT("B"), TEXT("C")}, 0, MAX_int32, {"B", "C", "A"}, "largest index"},
		{{TEXT("A"), TEXT("B"), TEXT("C")}, 2, MIN_int32, {"C", "A", "B"}, "smallest index"},
		{{TEXT("A"), TEXT("B"), TEXT("C")}, 0, 1, {"B", "A", "C"}, "one step back"},
	};
	for (const FMoveCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		TArray<FString> Ids;
		FOrlixAIMessageQueue Queue = MakeQueue(Case.Start, Ids);
		EXPECT_TRUE(Queue.Move(Ids[Case.Which], Case.NewIndex));
		EXPECT_EQ(Texts(Queue), Case.Expected);
	}

	TArray<FString> Ids;
	FOrlixAIMessageQueue Queue = MakeQueue({TEXT("A"), TEXT("B")}, Ids);
	const FString Before = Queue.ToJson();
	EXPECT_FALSE(Queue.Move(TEXT("unknown"), 0));
	EXPECT_FALSE(Queue.Edit(TEXT("unknown"), TEXT("x")));
	EXPECT_FALSE(Queue.Remove(TEXT("unknown")));
	EXPECT_FALSE(Queue.PromoteQueuedToSteer(TEXT("unknown")));
	EXPECT_EQ(Queue.ToJson(), Before);
	EXPECT_FALSE(FOrlixAIMessageQueue().Remove(TEXT("")));
}

TEST(MessageQueueTest, RemoveAndEditActOnOneMessageAndLeaveTheRest)
{
	TArray<FString> Ids;
	FOrlixAIMessageQueue Queue = MakeQueue({TEXT("one"), TEXT("two"), TEXT("three")}, Ids);
	Queue.Messages[2].RefsJson = TEXT("[{\"path\":\"/Game/X.X\"}]");
	Queue.Messages[2].ImagesJson = TEXT("[{\"media_type\":\"image/png\",\"data\":\"AAAA\"}]");

	EXPECT_TRUE(Queue.Remove(Ids[0]));
	EXPECT_TRUE(Queue.Edit(Ids[2], TEXT("three, edited")));
	const std::string Json = TCHAR_TO_UTF8(*Queue.ToJson());
	EXPECT_EQ(Json, "[{\"id\":\"" + std::string(TCHAR_TO_UTF8(*Ids[1])) + "\",\"text\":\"two\"},{\"id\":\"" + std::string(TCHAR_TO_UTF8(*Ids[2])) + "\",\"text\":\"three, edited\"}]");
	EXPECT_EQ(Json.find("media_type"), std::string::npos) << "references and images never reach the page";

	EXPECT_TRUE(Queue.PickNext().IsSet());
	const TOptional<FQueuedMessage> Edited = Queue.PickNext();
	ASSERT_TRUE(Edited.IsSet());
	EXPECT_EQ(Edited->Id, Ids[2]);
	EXPECT_EQ(Edited->Text, TEXT("three, edited"));
	EXPECT_EQ(Edited->RefsJson, TEXT("[{\"path\":\"/Game/X.X\"}]"));
	EXPECT_EQ(Edited->ImagesJson, TEXT("[{\"media_type\":\"image/png\",\"data\":\"AAAA\"}]"));
	EXPECT_TRUE(Queue.IsEmpty());
}

TEST(MessageQueueTest, SteerMessagesRunFirstInTheOrderTheyWerePromoted)
{
	struct FSteerCase
	{
		std::initializer_list<const TCHAR*> Waiting;
		std::vector<const TCHAR*> Steers;
		int32 PromoteWaiting;
		std::vector<std::string> Picks;
		const char* Why;
	};
	const FSteerCase Cases[] = {
		{{TEXT("waiting")}, {TEXT("steer")}, -1, {"steer", "waiting"}, "one steer before one waiting message"},
		{{TEXT("existing")}, {TEXT("steer-1"), TEXT("steer-2")}, -1, {"steer-1", "steer-2", "existing"}, "a second steer runs right after the first"},
		{{TEXT("A"), TEXT("B"), TEXT("C")}, {}, 1, {"B", "A", "C"}, "a waiting message promoted"},
		{{TEXT("A"), TEXT("B")}, {TEXT("S")}, 1, {"S", "B", "A"}, "a waiting message promoted behind an earlier steer"},
	};
	for (const FSteerCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		TArray<FString> Ids;
		FOrlixAIMessageQueue Queue = MakeQueue(Case.Waiting, Ids);
		for (const TCHAR* Steer : Case.Steers)
		{
			Queue.PromoteToSteer({FOrlixAIMessageQueue::MakeId(), Steer, TEXT(""), TEXT("")});
		}
		if (Case.PromoteWaiting >= 0)
		{
			EXPECT_TRUE(Queue.PromoteQueuedToSteer(Ids[Case.PromoteWaiting]));
		}
		EXPECT_TRUE(Queue.HasPendingSteer());
		EXPECT_EQ(Texts(Queue), Case.Picks) << "the JSON order is the run order";
		const FString SteerId = Queue.PendingSteer->Id;
		EXPECT_EQ(Queue.FindIndex(SteerId), -1) << "the steer message cannot be found by id";
		EXPECT_FALSE(Queue.Remove(SteerId));
		EXPECT_TRUE(Queue.ToJson().Contains(SteerId)) << "but its id is in the JSON";
		EXPECT_EQ(DrainTexts(Queue), Case.Picks);
		EXPECT_FALSE(Queue.HasPendingSteer());
		EXPECT_TRUE(Queue.IsEmpty());
	}

	FOrlixAIMessageQueue OnlySteer;
	OnlySteer.PromoteToSteer({TEXT("ID"), TEXT("s"), TEXT(""), TEXT("")});
	EXPECT_FALSE(OnlySteer.IsEmpty());
	OnlySteer.PickNext();
	EXPECT_TRUE(OnlySteer.IsEmpty());
}

TEST(MessageQueueTest, QueueJsonEscapesQuotesBackslashesAndLineBreaks)
{
	FOrlixAIMessageQueue Queue;
	Queue.Enqueue(TEXT("quote \" slash \\ line\n tab\t"), TEXT(""), TEXT(""));
	const FString Json = Queue.ToJson();
	EXPECT_FALSE(Json.Contains(TEXT("\n"))) << "no raw line feed";
	EXPECT_FALSE(Json.Contains(TEXT("\t"))) << "no raw tab";
	EXPECT_TRUE(Json.Contains(TEXT("quote \\\" slash \\\\ line\\n tab\\t")));
	EXPECT_EQ(FOrlixAIMessageQueue().ToJson(), TEXT("[]"));
}

TEST(MessageQueueTest, EveryTextRoundTripsThroughTheStrictJsonThePageParses)
{
	// The page's JSON.parse refuses raw control characters inside strings, as the strict parser here does.
	const FString Texts[] = {
		FString(TEXT("start\x01") TEXT("end")),
		FString(TEXT("bell \x07, escape \x1b, form feed \f, backspace \b, unit separator \x1f")),
		FString(TEXT("quote \" slash \\ line\n return\r tab\t, a literal \\u0041")),
		FString(TEXT("ümlaut ✓ 日本語 and an emoji 😀 between")),
		FString(TEXT("before NUL ")) + FString(1, TEXT("\0")) + TEXT(" after NUL"),
	};
	FOrlixAIMessageQueue Queue;
	for (int32 Index = 1; Index < static_cast<int32>(UE_ARRAY_COUNT(Texts)); ++Index)
	{
		Queue.Enqueue(Texts[Index], TEXT(""), TEXT(""));
	}
	Queue.PromoteToSteer({TEXT("STEER"), Texts[0], TEXT(""), TEXT("")});

	const FString Json = Queue.ToJson();
	const FTCHARToUTF8 Utf8(*Json, Json.Len());
	rapidjson::Document Parsed;
	Parsed.Parse<rapidjson::kParseDefaultFlags>(Utf8.Get(), Utf8.Length());
	ASSERT_FALSE(Parsed.HasParseError()) << "parse error " << Parsed.GetParseError() << " at byte " << Parsed.GetErrorOffset() << " of " << Utf8.Get();
	ASSERT_TRUE(Parsed.IsArray());
	ASSERT_EQ(Parsed.Size(), static_cast<rapidjson::SizeType>(UE_ARRAY_COUNT(Texts)));
	for (rapidjson::SizeType Index = 0; Index < Parsed.Size(); ++Index)
	{
		SCOPED_TRACE(Index);
		const rapidjson::Value& Entry = Parsed[Index];
		ASSERT_TRUE(Entry.IsObject() && Entry.HasMember("id") && Entry.HasMember("text"));
		EXPECT_EQ(Entry.MemberCount(), 2u);
		const FString ExpectedId = Index == 0 ? FString(TEXT("STEER")) : Queue.Messages[Index - 1].Id;
		EXPECT_EQ(std::string(Entry["id"].GetString()), std::string(TCHAR_TO_UTF8(*ExpectedId)));
		const FTCHARToUTF8 ExpectedText(*Texts[Index], Texts[Index].Len());
		EXPECT_EQ(std::string(Entry["text"].GetString(), Entry["text"].GetStringLength()), std::string(ExpectedText.Get(), ExpectedText.Length()));
	}
}
