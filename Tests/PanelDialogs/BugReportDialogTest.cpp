// The bug-report window end to end: reports posted to the mock backend on loopback, session logs read from real
// session files, the widgets driven as the user drives them, the delayed close released by the test's own gate.

#include "PanelDialogTestSupport.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "GameThreadPump.h"
#include "HAL/PlatformProcess.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "MockBackend.h"
#include "OrlixAIAuth.h"
#include "OrlixAISessionStorage.h"
#include "Panel/OrlixAIBugReportTelemetry.h"
#include "Panel/SOrlixAIBugReportDialog.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/Layout/SBox.h"

#include <condition_variable>
#include <mutex>
#include <string>

using namespace OrlixSlateTest;

namespace
{
	// Used both to register the mock route and to count the requests received, so it has to match
	// the path the dialog posts to. If the two drift apart, the waits on request counts time out.
	const std::string ReportPath = "/api/v1/bugs/report";
	const FLinearColor Grey(0.6f, 0.6f, 0.6f, 1.0f);
	const FLinearColor ErrorRed(0.95f, 0.4f, 0.4f, 1.0f);
	const FLinearColor StatusGreen(0.6f, 0.85f, 0.6f, 1.0f);

	// Holds the delayed close until the test opens it.
	class FAutoCloseGate
	{
	public:
		// Blocks the calling thread until Open has run, so it must not be called on the thread
		// that pumps and opens the gate. The predicate ignores spurious wake-ups and lets a caller
		// that arrives after Open pass straight through.
		void Wait()
		{
			std::unique_lock<std::mutex> Guard(Lock);
			++Waiting;
			Changed.notify_all();
			Changed.wait(Guard, [this] { return bOpen; });
		}
		// Waiting is never decremented, so this answers whether anyone has reached Wait so far,
		// not whether someone is blocked now. It can be polled while a waiter sleeps, because the
		// condition variable gives up the lock during the wait.
		bool HasWaiter()
		{
			std::lock_guard<std::mutex> Guard(Lock);
			return Waiting > 0;
		}
		// One way: nothing closes the gate again, so later waiters in the same test do not block.
		void Open()
		{
			std::lock_guard<std::mutex> Guard(Lock);
			bOpen = true;
			Changed.notify_all();
		}

	private:
		std::mutex Lock;
		std::condition_variable Changed;
		int Waiting = 0;
		bool bOpen = false;
	};

	// Returns null when the body is not a JSON object, since the result of Deserialize is not
	// checked and Object then stays unset.
	TSharedPtr<FJsonObject> ParseObject(const std::string& Body)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Body.c_str()))), Object);
		return Object;
	}

	// The index field is what the tests read back to see which entries survived and in what order.
	// The letter cycles through the alphabet, so index 0 and index 26 both give 'a'. TextLength is
	// the length of the text alone; the serialised entry is longer.
	TSharedRef<FJsonObject> MakeEntry(int32 Index, int32 TextLength)
	{
		const TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("type"), TEXT("assistant"));
		Entry->SetNumberField(TEXT("index"), Index);
		Entry->SetStringField(TEXT("text"), FString::ChrN(TextLength, TEXT('a' + Index % 26)));
		return Entry;
	}

	// The rule as stated: serialise, drop the oldest 32 (or what is left), serialise again, while too long.
	int32 DropOldestByReserialising(TArray<TSharedPtr<FJsonValue>>& Entries, int32 MaxChars)
	{
		int32 Dropped = 0;
		// The check on Num ends the loop when even an empty array, still two brackets long,
		// exceeds MaxChars. Without it the loop would go on removing nothing.
		while (OrlixAIBugReportTelemetry::JsonArrayToString(Entries).Len() > MaxChars && Entries.Num() > 0)
		{
			// Clamped so that the returned count equals the entries really removed: with 5 entries
			// left the step is 5, not 32.
			const int32 Step = FMath::Min(OrlixAIBugReportTelemetry::DropStep, Entries.Num());
			Entries.RemoveAt(0, Step);
			Dropped += Step;
		}
		return Dropped;
	}

	class BugReportDialogTest : public OrlixPanelDialogTest::FDialogTest
	{
	protected:
		// Sets a default success reply that single tests replace through SetRoute. The wait hook
		// ignores the requested delay and blocks on this fixture's Gate instead, so a reported
		// dialog stays open until the test decides otherwise.
		void SetUp() override
		{
			FDialogTest::SetUp();
			Backend.SetRoute("POST", ReportPath, {200, "{\"ok\":true}"});
			SOrlixAIBugReportDialog::SetAutoCloseWaitForTesting([this](double) { Gate.Wait(); });
		}

		// The order matters. Opening the gate frees a close that is still waiting, and the pump
		// lets the work it posts run while the fixture is intact. Only then is the hook replaced
		// by a real sleep, because the old one captures this fixture and must not outlive it.
		void TearDown() override
		{
			Gate.Open();
			PumpGameThreadUntil([] { return false; }, 20);
			SOrlixAIBugReportDialog::SetAutoCloseWaitForTesting([](double Seconds) { FPlatformProcess::Sleep(static_cast<float>(Seconds)); });
			FDialogTest::TearDown();
		}

		// The token comes back in the Authorization header check. A failed assertion here leaves
		// only this helper; the calling test carries on.
		static void SignIn() { ASSERT_TRUE(OrlixAIAuth::SaveSession({TEXT("bug-token"), TEXT("m"), TEXT("u"), TEXT("dev@example.com"), TEXT("")})); }

		static FString WriteSession(int32 EntryCount, int32 TextLength)
		{
			const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
			for (int32 Index = 0; Index < EntryCount; ++Index)
			{
				FOrlixAISessionStorage::AppendEntry(SessionId, MakeEntry(Index, TextLength));
			}
			return SessionId;
		}

		// The window is looked up by title, and the last match is taken because a test may open a
		// second dialog while the gate still holds the first one open. An empty SessionId stands
		// for no active session.
		TSharedRef<SWindow> OpenDialog(const FString& SessionId)
		{
			SOrlixAIBugReportDialog::OpenAsWindow(SessionId);
			const TArray<TSharedRef<SWindow>> Windows = DialogWindows(TEXT("Report a Bug"));
			check(Windows.Num() > 0);
			return Windows.Last();
		}

		// Text blocks in tree order: title, "Description", counter, check box label, preview, status, Cancel, Submit.
		static TSharedRef<STextBlock> Counter(const TSharedRef<SWidget>& Root) { return FindWidgets<STextBlock>(Root)[2]; }
		// Collapsed blocks count too, so Status stays at index 5 while the preview is hidden. A
		// text block added to the dialog ahead of these shifts the indices.
		static TSharedRef<STextBlock> Preview(const TSharedRef<SWidget>& Root) { return FindWidgets<STextBlock>(Root)[4]; }
		static TSharedRef<STextBlock> Status(const TSharedRef<SWidget>& Root) { return FindWidgets<STextBlock>(Root)[5]; }
		static TSharedRef<SMultiLineEditableTextBox> Description(const TSharedRef<SWidget>& Root) { return FindWidgets<SMultiLineEditableTextBox>(Root)[0]; }
		static TSharedRef<SCheckBox> Attach(const TSharedRef<SWidget>& Root) { return FindWidgets<SCheckBox>(Root)[0]; }

		// Replaces the whole text rather than adding to it: the layout test types blanks and then
		// 10001 characters, and the counter reads exactly 10001.
		static void Type(const TSharedRef<SWidget>& Root, const FString& Text) { Description(Root)->SimulateTyping(FText::FromString(Text)); }

		// Clicks Submit and waits for the reply to reach the dialog.
		bool SubmitAndSettle(const TSharedRef<SWidget>& Root)
		{
			// Taken before the click so that requests from earlier submissions in the same dialog
			// do not satisfy the wait.
			const size_t Before = Backend.CountRequests("POST", ReportPath);
			if (!ClickButton(Root, TEXT("Submit")))
			{
				return false;
			}
			// Both conditions are needed. The backend records the request before the dialog has
			// handled the reply, so the count alone would let the test read the status while it
			// still says "Submitting...".
			return PumpGameThreadUntil([&] {
				return Backend.CountRequests("POST", ReportPath) > Before && Status(Root)->GetText().ToString() != TEXT("Submitting...");
			});
		}

		// Takes the latest request on any route, and is null if there is none or its body is not
		// an object. Callers dereference the result directly, so call it only after
		// SubmitAndSettle has succeeded.
		TSharedPtr<FJsonObject> LastReport() const
		{
			const std::vector<FMockBackendRequest> Requests = Backend.GetRequests();
			return Requests.empty() ? nullptr : ParseObject(Requests.back().Body);
		}

		// Must be declared before Origin, whose initialiser asks the backend for its address;
		// members are constructed in declaration order.
		FMockBackend Backend;
		// The added trailing slash makes joining the origin and the path part of the test:
		// requests still have to arrive under ReportPath.
		FScopedEnvironmentVariable Origin{TEXT("ORLIX_BACKEND_URL"), UTF8_TO_TCHAR((Backend.GetOrigin() + "/").c_str())};
		FScopedEnvironmentVariable Bypass{TEXT("ORLIX_VERCEL_BYPASS"), TEXT("bypass-secret")};
		FAutoCloseGate Gate;
	};
}

TEST(BugReportTelemetryTest, OnePassCutEqualsCuttingAndReserialisingInSteps)
{
	struct FCase
	{
		int32 EntryCount;
		int32 TextLength;
		int32 MaxChars;
		const char* Why;
	};
	// In the last case 33 entries lose 32 in one step, and the one left, with 33 characters of
	// text, fits into 200. With 5 entries of 5000 characters the clamped step removes all 5,
	// leaving an empty array.
	const FCase Cases[] = {
		{0, 10, 100, "empty log"},
		{10, 20, 100000, "fits: nothing dropped"},
		{100, 40, 3000, "several steps of 32"},
		{70, 40, 2300, "last step takes fewer than 32"},
		{5, 5000, 1000, "the whole log goes"},
		{1, 10, 90, "one entry just fits"},
		{1, 10, 10, "one entry too long"},
		{33, 30, 200, "one entry left after a step"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		TArray<TSharedPtr<FJsonValue>> Fast;
		// The added lengths run 0, 7, 1, 8, 2 and so on, so a base length of 40 gives texts of 40,
		// 47, 41, 48 and 42 characters.
		for (int32 Index = 0; Index < Case.EntryCount; ++Index)
		{
			// Uneven sizes, so that which entries go matters.
			Fast.Add(MakeShared<FJsonValueObject>(MakeEntry(Index, Case.TextLength + (Index * 7) % 13)));
		}
		// The copy shares the JSON values but has its own array, so removing entries from one list
		// leaves the other untouched.
		TArray<TSharedPtr<FJsonValue>> Stepped = Fast;
		const int32 SteppedDropped = DropOldestByReserialising(Stepped, Case.MaxChars);
		EXPECT_EQ(OrlixAIBugReportTelemetry::DropOldestToFit(Fast, Case.MaxChars), SteppedDropped);
		// An equal count does not prove that the same entries went; comparing the remaining text
		// also catches a cut at the wrong end.
		EXPECT_EQ(OrlixAIBugReportTelemetry::JsonArrayToString(Fast), OrlixAIBugReportTelemetry::JsonArrayToString(Stepped));
	}
}

TEST_F(BugReportDialogTest, OpensWithItsLayoutAndRefusesBlankOrOverlongDescriptions)
{
	SignIn();
	const TSharedRef<SWindow> Window = OpenDialog(FString());
	EXPECT_EQ(Window->GetParentWindow(), TSharedPtr<SWindow>(MainWindow));
	EXPECT_EQ(Window->GetClientSizeInScreen(), FVector2D(560, 380));
	EXPECT_EQ(Window->GetSizingRule(), ESizingRule::UserSized);
	EXPECT_FALSE(Window->HasMaximizeBox() || Window->HasMinimizeBox());
	const TSharedRef<SWidget> Root = Window->GetContent();

	EXPECT_EQ(FindWidgets<SBox>(Root)[0]->GetMinDesiredWidth().Get(), 480.0f);
	EXPECT_EQ(FindWidgets<SBox>(Root)[0]->GetMinDesiredHeight().Get(), 120.0f);
	EXPECT_EQ(Description(Root)->GetHintText().ToString(), FString(TEXT("What went wrong? Steps to reproduce, what you expected, what happened.")));
	EXPECT_EQ(FindButton(Root, TEXT("Submit"))->GetButtonStyle(), &FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("PrimaryButton")));
	EXPECT_EQ(Counter(Root)->GetText().ToString(), FString(TEXT("0 / 10000")));
	EXPECT_EQ(Counter(Root)->GetColorAndOpacity(), FSlateColor(Grey));
	EXPECT_FALSE(IsUsable(Root, Attach(Root)));
	EXPECT_TRUE(FindTextBlock(Root, TEXT("Include current session telemetry (no active session)")).IsValid());
	EXPECT_EQ(Preview(Root)->GetVisibility(), EVisibility::Collapsed);
	EXPECT_EQ(Status(Root)->GetVisibility(), EVisibility::Collapsed);

	struct FCase
	{
		FString Text;
		FString ExpectedStatus;
		FLinearColor ExpectedCounterColor;
	};
	// The second text is not empty but all whitespace, so blankness has to be judged with
	// whitespace disregarded. The third is one character over the limit, which turns the counter
	// red as well as stopping the submission.
	const FCase Cases[] = {
		{FString(), TEXT("Please enter a description."), Grey},
		{TEXT("  \n\t \r\n "), TEXT("Please enter a description."), Grey},
		{FString::ChrN(10001, TEXT('x')), TEXT("Description is too long (10001 / 10000). Please shorten."), ErrorRed},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.ExpectedStatus));
		Type(Root, Case.Text);
		EXPECT_EQ(Counter(Root)->GetColorAndOpacity(), FSlateColor(Case.ExpectedCounterColor));
		ASSERT_TRUE(ClickButton(Root, TEXT("Submit")));
		EXPECT_EQ(Status(Root)->GetText().ToString(), Case.ExpectedStatus);
		EXPECT_EQ(Status(Root)->GetColorAndOpacity(), FSlateColor(ErrorRed));
		EXPECT_EQ(Status(Root)->GetVisibility(), EVisibility::Visible);
	}
	EXPECT_EQ(Counter(Root)->GetText().ToString(), FString(TEXT("10001 / 10000")));
	// The predicate is never true, so this pumps for its full time limit and gives a wrongly sent
	// report the chance to arrive before the count is checked.
	PumpGameThreadUntil([] { return false; }, 20);
	EXPECT_EQ(Backend.CountRequests("POST", ReportPath), 0u);

	// Exactly the limit is sent, as typed.
	Type(Root, FString::ChrN(10000, TEXT('y')));
	EXPECT_EQ(Counter(Root)->GetColorAndOpacity(), FSlateColor(Grey));
	ASSERT_TRUE(SubmitAndSettle(Root));
	EXPECT_EQ(LastReport()->GetObjectField(TEXT("data"))->GetStringField(TEXT("description")).Len(), 10000);
}

TEST_F(BugReportDialogTest, PostsTheDocumentWithTheSessionAndItsLogOnlyWhenAsked)
{
	SignIn();
	const FString SessionId = WriteSession(10, 20);
	const TSharedRef<SWidget> Root = OpenDialog(SessionId)->GetContent();
	EXPECT_TRUE(FindTextBlock(Root, TEXT("Include current session telemetry (will attach prompts, tool calls, and responses)")).IsValid());
	ASSERT_TRUE(IsUsable(Root, Attach(Root)));

	// Unchecked: the session is named, its log is not sent.
	Type(Root, TEXT("  spaces kept  "));
	// The gate holds back the close that follows success, which is why the same dialog can be
	// submitted again further down.
	ASSERT_TRUE(SubmitAndSettle(Root));
	EXPECT_EQ(Status(Root)->GetText().ToString(), FString(TEXT("Reported. Thank you!")));
	EXPECT_EQ(Status(Root)->GetColorAndOpacity(), FSlateColor(StatusGreen));
	const FMockBackendRequest First = Backend.GetRequests().back();
	EXPECT_EQ(First.Header("Authorization"), "Bearer bug-token");
	EXPECT_EQ(First.Header("Content-Type"), "application/json");
	EXPECT_EQ(First.Header("Accept"), "application/json");
	EXPECT_EQ(First.Header("x-vercel-protection-bypass"), "bypass-secret");
	const std::vector<std::string> Keys = {"\"machine_id\"", "\"os\"", "\"plugin_version\"", "\"ue_version\"", "\"data\""};
	// Order is checked on the raw body because the parsed object is only good for looking up
	// fields. If the earlier key of a pair is missing, find returns npos, the largest value, and
	// the comparison fails.
	for (size_t Index = 1; Index < Keys.size(); ++Index)
	{
		SCOPED_TRACE(Keys[Index].c_str());
		EXPECT_LT(First.Body.find(Keys[Index - 1]), First.Body.find(Keys[Index]));
	}
	const TSharedPtr<FJsonObject> Report = ParseObject(First.Body);
	ASSERT_TRUE(Report.IsValid());
	EXPECT_EQ(Report->GetStringField(TEXT("machine_id")), OrlixAIAuth::GetMachineId());
	EXPECT_EQ(Report->GetStringField(TEXT("os")), FString(TEXT("mac")));
	const TSharedPtr<FJsonObject> Data = Report->GetObjectField(TEXT("data"));
	EXPECT_EQ(Data->GetStringField(TEXT("description")), FString(TEXT("  spaces kept  ")));
	EXPECT_EQ(Data->GetStringField(TEXT("session_id")), SessionId);
	EXPECT_FALSE(Data->HasField(TEXT("telemetry")));

	// Checked: the preview counts the entries once; the log goes in file order without a marker.
	Attach(Root)->ToggleCheckedState();
	// The size is counted in characters of the serialised array, not bytes, and divided by 1024.0
	// to keep the fraction: 1536 characters would read 1.5.
	const FString ExpectedChars = FString::Printf(TEXT("%.1f"),
		OrlixAIBugReportTelemetry::JsonArrayToString([&] {
			TArray<TSharedPtr<FJsonValue>> Values;
			for (const TSharedPtr<FJsonObject>& Entry : FOrlixAISessionStorage::LoadAllEntries(SessionId))
			{
				Values.Add(MakeShared<FJsonValueObject>(Entry));
			}
			return Values;
		}()).Len() / 1024.0);
	EXPECT_EQ(Preview(Root)->GetText().ToString(), TEXT("10 entries, ~") + ExpectedChars + TEXT(" KB"));
	EXPECT_EQ(Preview(Root)->GetVisibility(), EVisibility::Visible);
	ASSERT_TRUE(SubmitAndSettle(Root));
	const TArray<TSharedPtr<FJsonValue>> Telemetry = LastReport()->GetObjectField(TEXT("data"))->GetArrayField(TEXT("telemetry"));
	// Exactly ten means that no truncation marker was appended to a log that fits.
	ASSERT_EQ(Telemetry.Num(), 10);
	for (int32 Index = 0; Index < 10; ++Index)
	{
		EXPECT_EQ(Telemetry[Index]->AsObject()->GetNumberField(TEXT("index")), Index);
	}
	Attach(Root)->ToggleCheckedState();
	EXPECT_EQ(Preview(Root)->GetVisibility(), EVisibility::Collapsed);
}

TEST_F(BugReportDialogTest, AMissingLogIsSentEmptyAndBrokenLinesAreLeftOut)
{
	SignIn();
	struct FCase
	{
		const char* Why;
		FString SessionId;
		FString Preview;
		int32 ExpectedEntries;
	};
	const FString Broken = WriteSession(2, 10);
	// Adds one line that does not parse and one that is valid JSON but an array. The append flag
	// keeps entries 0 and 1, and the final newline keeps entry 2 on its own line. Expecting
	// indices 0, 1 and 2 shows that reading continues past bad lines.
	FFileHelper::SaveStringToFile(TEXT("{not json\n[1,2]\n"), *FOrlixAISessionStorage::GetSessionFilePath(Broken), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM,
		&IFileManager::Get(), FILEWRITE_Append);
	FOrlixAISessionStorage::AppendEntry(Broken, MakeEntry(2, 10));
	// The first id is created but never written to. Its empty array is only a few characters long,
	// which rounds to 0.0 KB, and the report still has to carry the telemetry field. An empty
	// Preview means the preview is not checked.
	const FCase Cases[] = {
		{"no session file", FOrlixAISessionStorage::CreateSessionId(), TEXT("0 entries, ~0.0 KB"), 0},
		{"lines that are not objects", Broken, FString(), 3},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedRef<SWidget> Root = OpenDialog(Case.SessionId)->GetContent();
		Attach(Root)->ToggleCheckedState();
		if (!Case.Preview.IsEmpty())
		{
			EXPECT_EQ(Preview(Root)->GetText().ToString(), Case.Preview);
		}
		Type(Root, TEXT("log check"));
		ASSERT_TRUE(SubmitAndSettle(Root));
		const TArray<TSharedPtr<FJsonValue>> Telemetry = LastReport()->GetObjectField(TEXT("data"))->GetArrayField(TEXT("telemetry"));
		ASSERT_EQ(Telemetry.Num(), Case.ExpectedEntries);
		for (int32 Index = 0; Index < Case.ExpectedEntries; ++Index)
		{
			EXPECT_EQ(Telemetry[Index]->AsObject()->GetNumberField(TEXT("index")), Index);
		}
	}
}

TEST_F(BugReportDialogTest, ALongLogLosesItsOldestEntriesInStepsOf32AndEndsWithAMarker)
{
	SignIn();
	// The texts alone come to 300 * 5000 = 1,500,000 characters, well above the roughly 1024 KB
	// named in the preview.
	const FString SessionId = WriteSession(300, 5000);
	const TSharedRef<SWidget> Root = OpenDialog(SessionId)->GetContent();
	Attach(Root)->ToggleCheckedState();
	EXPECT_TRUE(Preview(Root)->GetText().ToString().StartsWith(TEXT("300 entries, ~")));
	EXPECT_TRUE(Preview(Root)->GetText().ToString().EndsWith(TEXT(" KB (will be truncated to ~1024 KB)")));

	TArray<TSharedPtr<FJsonValue>> Expected;
	for (const TSharedPtr<FJsonObject>& Entry : FOrlixAISessionStorage::LoadAllEntries(SessionId))
	{
		Expected.Add(MakeShared<FJsonValueObject>(Entry));
	}
	const int32 ExpectedDropped = DropOldestByReserialising(Expected, OrlixAIBugReportTelemetry::MaxTelemetryChars);
	// These guard the test itself. With nothing dropped there would be no truncation to see, and a
	// count that is no multiple of 32, such as all 300, would mean the log was emptied and no
	// entry was left to compare.
	ASSERT_GT(ExpectedDropped, 0);
	ASSERT_EQ(ExpectedDropped % 32, 0);

	Type(Root, TEXT("log too long"));
	ASSERT_TRUE(SubmitAndSettle(Root));
	const TArray<TSharedPtr<FJsonValue>> Telemetry = LastReport()->GetObjectField(TEXT("data"))->GetArrayField(TEXT("telemetry"));
	// The extra one is the marker, which follows the surviving entries and is not part of
	// dropped_count. If 96 entries were dropped, 204 would remain, the array would hold 205
	// elements and the first would have index 96.
	ASSERT_EQ(Telemetry.Num(), 300 - ExpectedDropped + 1);
	EXPECT_EQ(Telemetry[0]->AsObject()->GetNumberField(TEXT("index")), ExpectedDropped);
	const TSharedPtr<FJsonObject> Marker = Telemetry.Last()->AsObject();
	EXPECT_TRUE(Marker->GetBoolField(TEXT("_truncated")));
	EXPECT_EQ(Marker->GetNumberField(TEXT("dropped_count")), ExpectedDropped);
}

TEST_F(BugReportDialogTest, FailedRepliesAndAMissingSignInEndInTheirStatusAndLeaveTheDialogUsable)
{
	const TSharedRef<SWidget> Root = OpenDialog(FString())->GetContent();
	Type(Root, TEXT("it broke"));
	// Clicked directly because no request is sent without a sign-in, so SubmitAndSettle would wait
	// in vain. The status is there at once, without pumping.
	ASSERT_TRUE(ClickButton(Root, TEXT("Submit")));
	EXPECT_EQ(Status(Root)->GetText().ToString(), FString(TEXT("You must be signed in to submit a bug report.")));
	EXPECT_TRUE(IsUsable(Root, FindButton(Root, TEXT("Submit")).ToSharedRef()));
	// Signing in with the dialog already open has to be enough, so the session must be looked up
	// on submission rather than when the window opens.
	SignIn();

	struct FCase
	{
		FMockBackendReply Reply;
		FString ExpectedStatus;
	};
	FMockBackendReply Dropped;
	Dropped.bDropConnection = true;
	// The server's own message is shown only when the reply is an object with a usable error
	// string. An HTML page, a numeric error such as 42 or a JSON array falls back to the HTTP
	// code, and a dropped connection has its own text.
	const FCase Cases[] = {
		{{400, "{\"error\":\"Description rejected\"}"}, TEXT("Failed: Description rejected")},
		{{502, "<html><body>Bad gateway</body></html>", "text/html"}, TEXT("Failed: HTTP 502")},
		{{500, "{\"error\":\"\"}"}, TEXT("Failed: HTTP 500")},
		{{401, "{\"error\":42}"}, TEXT("Failed: HTTP 401")},
		{{429, "[\"error\"]"}, TEXT("Failed: HTTP 429")},
		{{503, ""}, TEXT("Failed: HTTP 503")},
		{Dropped, TEXT("Failed: network error. Please try again.")},
	};
	// All replies go through the same dialog, so each case also relies on the failure before it
	// having left the form working.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.ExpectedStatus));
		Backend.SetRoute("POST", ReportPath, Case.Reply);
		ASSERT_TRUE(SubmitAndSettle(Root));
		EXPECT_EQ(Status(Root)->GetText().ToString(), Case.ExpectedStatus);
		EXPECT_EQ(Status(Root)->GetColorAndOpacity(), FSlateColor(ErrorRed));
		EXPECT_TRUE(IsUsable(Root, FindButton(Root, TEXT("Submit")).ToSharedRef()));
		EXPECT_TRUE(IsUsable(Root, Description(Root)));
	}
	EXPECT_EQ(DialogWindows(TEXT("Report a Bug")).Num(), 1);
}

TEST_F(BugReportDialogTest, ASecondClickWhileSendingDoesNothingAndCancelDropsTheLateReply)
{
	SignIn();
	FMockBackendReply Slow{200, "{}"};
	// The delay keeps the dialog in its sending state long enough to examine the disabled controls
	// and cancel.
	Slow.DelayMs = 200;
	Backend.SetRoute("POST", ReportPath, Slow);
	// Weak, and filled inside a scope of its own, so that the test's strong reference is gone when
	// it checks that the cancelled dialog was destroyed.
	TWeakPtr<SWidget> WeakDialog;
	{
		const TSharedRef<SWidget> Root = OpenDialog(WriteSession(2, 10))->GetContent();
		WeakDialog = Root;
		Type(Root, TEXT("twice"));
		ASSERT_TRUE(ClickButton(Root, TEXT("Submit")));
		EXPECT_EQ(Status(Root)->GetText().ToString(), FString(TEXT("Submitting...")));
		EXPECT_FALSE(ClickButton(Root, TEXT("Submit")));
		EXPECT_FALSE(IsUsable(Root, Description(Root)));
		EXPECT_FALSE(IsUsable(Root, Attach(Root)));
		// Even a click that reaches the button while it is disabled starts nothing.
		FindButton(Root, TEXT("Submit"))->SimulateClick();
		// Cancelling only after the backend has the request makes sure that a reply is really on
		// its way to a closed dialog.
		ASSERT_TRUE(PumpGameThreadUntil([&] { return Backend.CountRequests("POST", ReportPath) == 1; }));
		ASSERT_TRUE(ClickButton(Root, TEXT("Cancel")));
	}
	EXPECT_TRUE(DialogWindows(TEXT("Report a Bug")).IsEmpty());
	// Fails if the pending request still holds a strong reference to the dialog.
	EXPECT_FALSE(WeakDialog.IsValid());
	// Pumps for longer than the reply's delay, so the late answer is handled after the dialog has
	// gone. The count that follows also shows that the extra clicks sent nothing.
	PumpGameThreadUntil([] { return false; }, 400);
	EXPECT_EQ(Backend.CountRequests("POST", ReportPath), 1u);
	EXPECT_TRUE(DialogWindows(TEXT("Report a Bug")).IsEmpty());
}

TEST_F(BugReportDialogTest, AReportedDialogClosesWhenTheDelayEnds)
{
	SignIn();
	const TSharedRef<SWindow> Window = OpenDialog(FString());
	{
		const TSharedRef<SWidget> Root = Window->GetContent();
		Type(Root, TEXT("close me"));
		ASSERT_TRUE(SubmitAndSettle(Root));
		EXPECT_EQ(Status(Root)->GetText().ToString(), FString(TEXT("Reported. Thank you!")));
		EXPECT_TRUE(IsUsable(Root, FindButton(Root, TEXT("Submit")).ToSharedRef()));
	}
	// Waits until the close is really held at the gate. Otherwise the window could be visible
	// merely because the delay had not started, and the next checks would prove nothing.
	ASSERT_TRUE(PumpGameThreadUntil([&] { return Gate.HasWaiter(); }));
	PumpGameThreadUntil([] { return false; }, 20);
	EXPECT_TRUE(Window->IsVisible());
	EXPECT_EQ(DialogWindows(TEXT("Report a Bug")).Num(), 1);

	Gate.Open();
	// The close needs the game thread, so the test has to keep pumping after opening the gate.
	// Window is still referenced here, which allows asking about its visibility after it has
	// closed.
	EXPECT_TRUE(PumpGameThreadUntil([&] { return DialogWindows(TEXT("Report a Bug")).IsEmpty(); }));
	EXPECT_FALSE(Window->IsVisible());
}
