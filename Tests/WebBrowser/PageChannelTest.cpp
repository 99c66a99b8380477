// The editor's page channel in-process, over real loopback HTTP: the token, and each route driving a headless
// browser that a test made (loads, long polls, calls of a bound object, console, navigation and pop-ups).

#include "Dom/JsonObject.h"
#include "EditorPageChannel.h"
#include "GameThreadPump.h"
#include "HttpServerModule.h"
#include "IWebBrowserWindow.h"
#include "LoopbackHttp.h"
#include "Misc/FileHelper.h"
#include "ScopedTempDirectory.h"
#include "ScriptTestObject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include "SWebBrowser.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace
{
	// Starts a channel for a test on a free port and reads the token from the file the channel
	// writes, as an outside client would. Get and Post then send that token along.
	class FPageChannelTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FString Error;
			ASSERT_TRUE(Channel.Start(Port, TokenFile, Error)) << TCHAR_TO_UTF8(*Error);
			FString TokenJson;
			ASSERT_TRUE(FFileHelper::LoadFileToString(TokenJson, *TokenFile));
			TSharedPtr<FJsonObject> Parsed;
			ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TokenJson), Parsed));
			EXPECT_EQ(IntField(Parsed, TEXT("port")), static_cast<int32>(Port));
			Token = TCHAR_TO_UTF8(*Parsed->GetStringField(TEXT("token")));
		}

		void TearDown() override
		{
			Channel.Stop();
			// The HTTP module is shared by the whole process, so its listeners are closed here
			// rather than left for the next test.
			FHttpServerModule::Get().StopAllListeners();
		}

		// Token is read when a request is made, so this works after SetUp has filled it. Tests of
		// missing or wrong tokens go through Client directly.
		FLoopbackHttpClient::FHeaders Auth() const { return {{"Authorization", "Bearer " + Token}}; }
		FLoopbackReply Get(const std::string& Path) const { return Client.Get(Path, Auth()); }
		FLoopbackReply Post(const std::string& Path, const std::string& Body) const { return Client.Post(Path, Body, Auth()); }

		// Gives a null pointer if the body is not a JSON object, so callers assert IsValid before
		// reading fields.
		static TSharedPtr<FJsonObject> Json(const FLoopbackReply& Reply)
		{
			TSharedPtr<FJsonObject> Object;
			FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Object);
			return Object;
		}

		static int32 IntField(const TSharedPtr<FJsonObject>& Object, const TCHAR* Name) { return static_cast<int32>(Object->GetNumberField(Name)); }

		static std::string Id(const SWebBrowser& Browser) { return std::to_string(Browser.GetHeadlessId()); }

		// Members are initialised in the order declared: TokenFile needs Temp and Client needs
		// Port, so they have to stay below them.
		FScopedTempDirectory Temp;
		FString TokenFile = Temp / TEXT("Saved/PageChannel.json");
		uint32 Port = FindFreeLoopbackPort();
		FLoopbackHttpClient Client{Port};
		FEditorPageChannel Channel;
		std::string Token;
	};
}

TEST_F(FPageChannelTest, OnlyRequestsWithTheLaunchTokenAreServed)
{
	struct stat Status{};
	ASSERT_EQ(stat(TCHAR_TO_UTF8(*TokenFile), &Status), 0);
	// The mask keeps the permission bits and drops the file type; 0600 is reading and writing for
	// the owner alone.
	EXPECT_EQ(Status.st_mode & 0777, 0600u) << "the token file is the user's alone";
	EXPECT_EQ(Token.size(), 64u);

	struct FCase
	{
		FLoopbackHttpClient::FHeaders Headers;
		int Status;
		const char* Why;
	};
	// Near misses show that the whole header value counts: the 64 characters with one added, the
	// first 63 of them, and all 64 without the Bearer word are refused.
	const FCase Cases[] = {
		{{}, 401, "no token"},
		{{{"Authorization", "Bearer wrong"}}, 401, "a wrong token"},
		{{{"Authorization", "Bearer " + Token + "0"}}, 401, "the token with more after it"},
		{{{"Authorization", "Bearer " + Token.substr(0, 63)}}, 401, "a prefix of the token"},
		{{{"Authorization", Token}}, 401, "no scheme"},
		{{{"X-Orlix-Token", Token}}, 401, "another header"},
		{{{"Authorization", "Bearer " + Token}}, 200, "the token"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FLoopbackReply Reply = Client.Get("/page/browsers", Case.Headers);
		EXPECT_EQ(Reply.Status, Case.Status);
		if (Case.Status == 401)
		{
			EXPECT_NE(Reply.Body.find("unauthorized"), std::string::npos) << Reply.Body;
		}
	}
	EXPECT_EQ(Client.Post("/page/open-asset", "{\"path\":\"/Game/X\"}", {}).Status, 401) << "refused before anything is done";
}

TEST_F(FPageChannelTest, DrivesABrowserLoadsScriptsCallsConsoleAndNavigation)
{
	TStrongObjectPtr<UScriptTestObject> Bridge(NewObject<UScriptTestObject>(GetTransientPackage()));
	int32 LoadsCompleted = 0;
	TArray<FString> Console;
	TSharedRef<SWebBrowser> Browser = SNew(SWebBrowser)
		.InitialURL(FString())
		.OnLoadCompleted(FSimpleDelegate::CreateLambda([&LoadsCompleted] { ++LoadsCompleted; }))
		.OnConsoleMessage(FOnConsoleMessageDelegate::CreateLambda([&Console](const FString& Message, const FString& Source, int32 Line, EWebBrowserConsoleLogSeverity Severity) {
			Console.Add(FString::Printf(TEXT("%s|%s|%d|%d"), *Message, *Source, Line, static_cast<int32>(Severity)));
		}))
		.OnBeforeNavigation(SWebBrowser::FOnBeforeBrowse::CreateLambda([](const FString& Url, const FWebNavigationRequest&) { return !Url.StartsWith(TEXT("file://")); }))
		.OnBeforePopup(FOnBeforePopupDelegate::CreateLambda([](FString Url, FString Frame) { return Frame == TEXT("_blank"); }));
	// Asked for before the first poll, so it is action 0, and the page is not yet reported as
	// loaded in the listing.
	Browser->LoadURL(TEXT("file:///tmp/ui.html"));
	Browser->BindUObject(TEXT("orlixai"), Bridge.Get());

	const TSharedPtr<FJsonObject> Listed = Json(Get("/page/browsers"));
	ASSERT_TRUE(Listed.IsValid());
	const TArray<TSharedPtr<FJsonValue>>& Browsers = Listed->GetArrayField(TEXT("browsers"));
	ASSERT_EQ(Browsers.Num(), 1);
	const TSharedPtr<FJsonObject>& Listing = Browsers[0]->AsObject();
	EXPECT_EQ(IntField(Listing, TEXT("id")), Browser->GetHeadlessId());
	EXPECT_EQ(Listing->GetStringField(TEXT("url")), TEXT("file:///tmp/ui.html"));
	EXPECT_FALSE(Listing->GetBoolField(TEXT("loaded")));
	ASSERT_EQ(Listing->GetArrayField(TEXT("bound")).Num(), 1);
	EXPECT_EQ(Listing->GetArrayField(TEXT("bound"))[0]->AsString(), TEXT("orlixai"));

	// What is there already comes at once; a poll past it waits until the page is asked for something new.
	const TSharedPtr<FJsonObject> First = Json(Get("/page/actions?browser=" + Id(*Browser) + "&after=0"));
	ASSERT_TRUE(First.IsValid());
	ASSERT_EQ(First->GetArrayField(TEXT("actions")).Num(), 1);
	EXPECT_EQ(First->GetArrayField(TEXT("actions"))[0]->AsObject()->GetStringField(TEXT("kind")), TEXT("load_url"));
	// next is the value to send as after in the following poll: action 0 was delivered, so it is
	// 1.
	EXPECT_EQ(IntField(First, TEXT("next")), 1);
	// The accent, the U+2028 separator, the backslashes and both quote marks would show an
	// escaping or encoding mistake on the way.
	const FString Script = TEXT("window.onQueueState && window.onQueueState([{\"text\":\"caf\u00e9 \u2028 \\\\ '\"}])");
	// Fires while the poll below is waiting. Returning false removes the ticker after one run, and
	// the captured locals are still alive because the test is held up in Get at that time.
	FTSTicker::GetCoreTicker().AddTicker(TEXT("PageChannelTestScript"), 0.2f, [&Browser, &Script](float) {
		Browser->ExecuteJavascript(Script);
		return false;
	});
	// The poll asks for what follows action 0 and may wait up to 30, but the new script ends the
	// wait early.
	const TSharedPtr<FJsonObject> Waited = Json(Get("/page/actions?browser=" + Id(*Browser) + "&after=1&wait=30"));
	ASSERT_TRUE(Waited.IsValid());
	ASSERT_EQ(Waited->GetArrayField(TEXT("actions")).Num(), 1);
	const TSharedPtr<FJsonObject>& Action = Waited->GetArrayField(TEXT("actions"))[0]->AsObject();
	EXPECT_EQ(IntField(Action, TEXT("index")), 1);
	EXPECT_EQ(Action->GetStringField(TEXT("kind")), TEXT("script"));
	EXPECT_EQ(Action->GetStringField(TEXT("text")), Script) << "the script arrives exactly";
	EXPECT_EQ(IntField(Waited, TEXT("next")), 2);
	const TSharedPtr<FJsonObject> Empty = Json(Get("/page/actions?browser=" + Id(*Browser) + "&after=2&wait=1"));
	ASSERT_TRUE(Empty.IsValid());
	EXPECT_TRUE(Empty->GetArrayField(TEXT("actions")).IsEmpty()) << "a poll whose time is up answers with nothing new";
	// Unchanged, so the caller can poll again from the same place.
	EXPECT_EQ(IntField(Empty, TEXT("next")), 2);

	EXPECT_EQ(Post("/page/load-completed", "{\"browser\":" + Id(*Browser) + "}").Status, 204);
	// The 204 reply comes after the widget was told: the delegate has run by the time it is read.
	EXPECT_EQ(LoadsCompleted, 1);
	EXPECT_TRUE(Browser->IsLoaded());

	const FLoopbackReply Called = Post("/page/call", "{\"browser\":" + Id(*Browser) + ",\"object\":\"orlixai\",\"function\":\"repeat\",\"arguments\":[\"\\u00e9'\",true,2]}");
	EXPECT_EQ(Called.Status, 200);
	// The escaped é is decoded, upper-cased because the second argument is true, and repeated
	// twice; the reply carries it as the UTF-8 bytes C3 89.
	EXPECT_EQ(Called.Body, "{\"result\":\"\xc3\x89'\xc3\x89'\"}");
	// A function without a result answers with an explicit null.
	EXPECT_EQ(Post("/page/call", "{\"browser\":" + Id(*Browser) + ",\"object\":\"orlixai\",\"function\":\"remember\",\"arguments\":[\"x\"]}").Body, "{\"result\":null}");
	const FLoopbackReply Refused = Post("/page/call", "{\"browser\":" + Id(*Browser) + ",\"object\":\"orlixai\",\"function\":\"iseven\",\"arguments\":[\"2\"]}");
	EXPECT_EQ(Refused.Status, 400);
	EXPECT_NE(Refused.Body.find("Argument 1 (Value) of IsEven must be a whole number within 32 bits, not a string"), std::string::npos) << Refused.Body;
	EXPECT_EQ(Bridge->Remembered, TArray<FString>({TEXT("x")}));

	EXPECT_EQ(Post("/page/console", "{\"browser\":" + Id(*Browser) + ",\"message\":\"boom\",\"source\":\"ui.html\",\"line\":7,\"severity\":\"warning\"}").Status, 204);
	EXPECT_EQ(Post("/page/console", "{\"browser\":" + Id(*Browser) + ",\"message\":\"hi\"}").Status, 204);
	EXPECT_EQ(Console, TArray<FString>({TEXT("boom|ui.html|7|4"), TEXT("hi||0|0")}));

	struct FNavigation
	{
		std::string Body;
		const char* Cancel;
		const char* Why;
	};
	// The popup flag picks the handler. The second and third rows have the same address, but the
	// third goes to the pop-up handler, which takes _blank and leaves side.
	const FNavigation Navigations[] = {
		{"\"url\":\"file:///tmp/ui.html\"", "false", "the page's own file goes ahead"},
		{"\"url\":\"https://example.com/\"", "true", "the handler cancels"},
		{"\"url\":\"https://example.com/\",\"popup\":true,\"frame\":\"_blank\"", "true", "a pop-up the handler takes"},
		{"\"url\":\"https://example.com/\",\"popup\":true,\"frame\":\"side\"", "false", "a pop-up it leaves"},
	};
	for (const FNavigation& Navigation : Navigations)
	{
		SCOPED_TRACE(Navigation.Why);
		const FLoopbackReply Reply = Post("/page/navigation", "{\"browser\":" + Id(*Browser) + "," + Navigation.Body + "}");
		EXPECT_EQ(Reply.Status, 200);
		EXPECT_EQ(Reply.Body, std::string("{\"cancel\":") + Navigation.Cancel + "}");
	}
}

TEST_F(FPageChannelTest, BadRequestsAndGoneBrowsersAreAnsweredClearly)
{
	TSharedPtr<SWebBrowser> Browser = SNew(SWebBrowser).InitialURL(FString());
	// Kept as text because the browser is gone by the last poll's reply.
	const std::string BrowserId = Id(*Browser);
	struct FCase
	{
		std::string Path;
		std::string Body;
		int Status;
		const char* Code;
		const char* Why;
	};
	// Codes separate the stages: a body that cannot be read gives bad_request, a well-formed but
	// unknown id gives 404, and an empty arguments array gets as far as the call, which fails
	// because nothing is bound.
	const FCase Cases[] = {
		{"/page/load-completed", "not json", 400, "bad_request", "a body that is no JSON"},
		{"/page/load-completed", "[1]", 400, "bad_request", "a body that is no object"},
		{"/page/load-completed", "{\"browser\":\"1\"}", 400, "bad_request", "a browser id that is no number"},
		{"/page/load-completed", "{\"browser\":999999}", 404, "no_browser", "an unknown browser"},
		{"/page/call", "{\"browser\":" + BrowserId + ",\"object\":\"orlixai\",\"function\":\"x\"}", 400, "bad_request", "no arguments array"},
		{"/page/call", "{\"browser\":" + BrowserId + ",\"object\":\"orlixai\",\"function\":\"x\",\"arguments\":[]}", 400, "call_failed", "nothing bound"},
		{"/page/console", "{\"browser\":" + BrowserId + "}", 400, "bad_request", "a console message without text"},
		{"/page/navigation", "{\"browser\":" + BrowserId + "}", 400, "bad_request", "a navigation without address"},
		{"/page/open-asset", "{}", 400, "bad_request", "an asset without path"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FLoopbackReply Reply = Post(Case.Path, Case.Body);
		EXPECT_EQ(Reply.Status, Case.Status);
		EXPECT_NE(Reply.Body.find(Case.Code), std::string::npos) << Reply.Body;
	}
	// A missing id, an id that is no number, a negative after and a wait that is no number:
	// malformed queries get 400, not the 404 of an unknown browser.
	for (const char* Query : {"", "?browser=x", "?browser=1&after=-1", "?browser=1&wait=soon"})
	{
		SCOPED_TRACE(Query);
		EXPECT_EQ(Get(std::string("/page/actions") + Query).Status, 400);
	}

	// A poll whose browser goes away while it waits is answered, not left hanging.
	FTSTicker::GetCoreTicker().AddTicker(TEXT("PageChannelTestClose"), 0.2f, [&Browser](float) {
		// Drops the test's reference, which destroys the widget; the waiting poll must not keep it
		// alive.
		Browser.Reset();
		return false;
	});
	// after=5 lies beyond the empty list, so the poll has to wait, and the closing ends it with
	// the same answer an unknown id gets.
	const FLoopbackReply Gone = Get("/page/actions?browser=" + BrowserId + "&after=5&wait=30");
	EXPECT_EQ(Gone.Status, 404);
	EXPECT_NE(Gone.Body.find("no_browser"), std::string::npos) << Gone.Body;
}
