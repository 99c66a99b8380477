/*
 * Exposes the live headless browser widgets over local HTTP, so that a client can play the part of
 * their web page. Start writes the port and a fresh token to a file, then binds the routes; each
 * route checks that token before it reaches its handler. The POST handlers for a browser parse
 * their body through ReadBrowserRequest, pass the event to the widget and answer at once. Only the
 * actions route may hold its reply: it parks the callback in PendingPolls, which TickPolls answers
 * later and Stop flushes. Stop must run before the object goes away, so the destructor calls it.
 */
#include "EditorPageChannel.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Editor.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "HeadlessWebBrowser.h"
#include "HttpServerModule.h"
#include "IHttpRouter.h"
#include "IWebBrowserWindow.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "SWebBrowser.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/UObjectGlobals.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	/** How long a poll waits when it does not say. */
	constexpr double PageChannelDefaultPollSeconds = 25.0;

	FString PageChannelJsonText(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
		FJsonSerializer::Serialize(Object, Writer);
		return Text;
	}

	TUniquePtr<FHttpServerResponse> PageChannelJson(const TSharedRef<FJsonObject>& Object)
	{
		return FHttpServerResponse::Create(PageChannelJsonText(Object), TEXT("application/json"));
	}

	TUniquePtr<FHttpServerResponse> PageChannelError(EHttpServerResponseCodes Code, const TCHAR* ErrorCode, const FString& Message)
	{
		return FHttpServerResponse::Error(Code, ErrorCode, Message);
	}

	/** Writes Text to Path readable by the owner only, replacing an earlier file atomically. */
	bool PageChannelWritePrivateFile(const FString& Path, const FString& Text)
	{
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
		// The temporary file sits beside the target, so the rename stays inside one directory and
		// swaps the file in one step. A reader sees the old text or the new one, not a
		// half-written file.
		const FString TempPath = Path + TEXT(".tmp");
		const FTCHARToUTF8 TempUtf8(*TempPath);
		const FTCHARToUTF8 Content(*Text);
		const int File = open(TempUtf8.Get(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
		if (File < 0)
		{
			return false;
		}
		// The mode given to open counts only when it creates the file, so fchmod sets it again for
		// a .tmp left by an earlier run, and does so before any text is written. A short write
		// counts as a failure.
		const bool bWritten = fchmod(File, S_IRUSR | S_IWUSR) == 0 && write(File, Content.Get(), Content.Length()) == Content.Length();
		const bool bClosed = close(File) == 0;
		// The result of close matters too, since a write error can surface there. On failure the
		// temporary file is removed and an earlier target stays as it was.
		if (!bWritten || !bClosed || std::rename(TempUtf8.Get(), FTCHARToUTF8(*Path).Get()) != 0)
		{
			unlink(TempUtf8.Get());
			return false;
		}
		return true;
	}

	/** Plain decimal digits that fit an int32: an id, an index or whole seconds. */
	bool PageChannelIsCount(const FString& Text)
	{
		// Nine digits give at most 999999999, below the int32 limit of 2147483647, so the Atoi
		// calls in HandleActions cannot overflow. A ten-digit text is refused even where its value
		// would fit, and so is a signed one such as "-1".
		if (Text.IsEmpty() || Text.Len() > 9)
		{
			return false;
		}
		for (const TCHAR Char : Text)
		{
			if (Char < TEXT('0') || Char > TEXT('9'))
			{
				return false;
			}
		}
		return true;
	}

	// A kind other than the two loads is reported as "script".
	const TCHAR* PageActionKindName(FHeadlessPageAction::EKind Kind)
	{
		switch (Kind)
		{
		case FHeadlessPageAction::EKind::LoadURL:
			return TEXT("load_url");
		case FHeadlessPageAction::EKind::LoadString:
			return TEXT("load_string");
		default:
			return TEXT("script");
		}
	}

	// Both "info" and "log" give Info. An unknown or empty name, as when a console message carries
	// no severity, gives Default rather than an error.
	EWebBrowserConsoleLogSeverity PageChannelSeverity(const FString& Name)
	{
		struct FSeverityName
		{
			const TCHAR* Name;
			EWebBrowserConsoleLogSeverity Severity;
		};
		static const FSeverityName Names[] = {
			{TEXT("verbose"), EWebBrowserConsoleLogSeverity::Verbose},
			{TEXT("debug"), EWebBrowserConsoleLogSeverity::Debug},
			{TEXT("info"), EWebBrowserConsoleLogSeverity::Info},
			{TEXT("log"), EWebBrowserConsoleLogSeverity::Info},
			{TEXT("warning"), EWebBrowserConsoleLogSeverity::Warning},
			{TEXT("error"), EWebBrowserConsoleLogSeverity::Error},
			{TEXT("fatal"), EWebBrowserConsoleLogSeverity::Fatal},
		};
		for (const FSeverityName& Entry : Names)
		{
			if (Name.Equals(Entry.Name, ESearchCase::IgnoreCase))
			{
				return Entry.Severity;
			}
		}
		return EWebBrowserConsoleLogSeverity::Default;
	}

	// The "actions" count can be passed as "after" to the actions route: with 5 actions recorded,
	// after=5 returns only those added later.
	TSharedRef<FJsonObject> PageChannelBrowserJson(const SWebBrowser& Browser)
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetNumberField(TEXT("id"), Browser.GetHeadlessId());
		Object->SetStringField(TEXT("url"), Browser.GetUrl());
		Object->SetBoolField(TEXT("loaded"), Browser.IsLoaded());
		Object->SetNumberField(TEXT("actions"), Browser.GetPageActions().Num());
		TArray<TSharedPtr<FJsonValue>> Bound;
		for (const FString& Name : Browser.GetBoundObjectNames())
		{
			// A bound name whose object is no longer found is left out of the list; the others are
			// reported in lower case.
			if (Browser.FindBoundObject(Name))
			{
				Bound.Add(MakeShared<FJsonValueString>(Name.ToLower()));
			}
		}
		Object->SetArrayField(TEXT("bound"), Bound);
		return Object;
	}
}

FEditorPageChannel::~FEditorPageChannel()
{
	Stop();
}

// On failure OutError is set, Router is empty, and no route or ticker has been added.
bool FEditorPageChannel::Start(uint32 Port, const FString& TokenFile, FString& OutError)
{
	Router = FHttpServerModule::Get().GetHttpRouter(Port, true);
	if (!Router.IsValid())
	{
		OutError = FString::Printf(TEXT("cannot listen on 127.0.0.1:%u"), Port);
		return false;
	}
	// Two GUIDs of 32 hex digits each make a 64-character token. It is new on each Start, so a
	// token read from an earlier file no longer matches.
	Token = FGuid::NewGuid().ToString(EGuidFormats::Digits) + FGuid::NewGuid().ToString(EGuidFormats::Digits);
	const TSharedRef<FJsonObject> TokenJson = MakeShared<FJsonObject>();
	TokenJson->SetNumberField(TEXT("port"), Port);
	TokenJson->SetStringField(TEXT("token"), Token);
	// Written before the routes are bound, so a failure here has only the router to give back. The
	// file can therefore appear slightly before the listeners are started below.
	if (!PageChannelWritePrivateFile(TokenFile, PageChannelJsonText(TokenJson)))
	{
		OutError = FString::Printf(TEXT("cannot write the token file %s (errno %d)"), *TokenFile, errno);
		Router.Reset();
		return false;
	}
	BindChannelRoute(TEXT("/page/browsers"), EHttpServerRequestVerbs::VERB_GET, &FEditorPageChannel::HandleListBrowsers);
	BindChannelRoute(TEXT("/page/load-completed"), EHttpServerRequestVerbs::VERB_POST, &FEditorPageChannel::HandleLoadCompleted);
	BindChannelRoute(TEXT("/page/call"), EHttpServerRequestVerbs::VERB_POST, &FEditorPageChannel::HandleCall);
	BindChannelRoute(TEXT("/page/actions"), EHttpServerRequestVerbs::VERB_GET, &FEditorPageChannel::HandleActions);
	BindChannelRoute(TEXT("/page/console"), EHttpServerRequestVerbs::VERB_POST, &FEditorPageChannel::HandleConsole);
	BindChannelRoute(TEXT("/page/navigation"), EHttpServerRequestVerbs::VERB_POST, &FEditorPageChannel::HandleNavigation);
	BindChannelRoute(TEXT("/page/open-panel"), EHttpServerRequestVerbs::VERB_POST, &FEditorPageChannel::HandleOpenPanel);
	BindChannelRoute(TEXT("/page/open-asset"), EHttpServerRequestVerbs::VERB_POST, &FEditorPageChannel::HandleOpenAsset);
	// The ticker holds a raw pointer to this object, as the route lambdas do; both must be gone
	// before it is destroyed.
	TickHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateRaw(this, &FEditorPageChannel::TickPolls));
	FHttpServerModule::Get().StartAllListeners();
	return true;
}

// Unbinds the routes first so that no further poll can be parked, then removes the ticker, then
// answers the polls still waiting so that their clients are not left hanging. The list is emptied
// afterwards, so a second call, such as the destructor's after an explicit Stop, does not complete
// a callback twice.
void FEditorPageChannel::Stop()
{
	if (Router.IsValid())
	{
		for (const FHttpRouteHandle& Route : Routes)
		{
			Router->UnbindRoute(Route);
		}
	}
	Routes.Reset();
	Router.Reset();
	FTSTicker::RemoveTicker(TickHandle);
	TickHandle.Reset();
	for (FPendingPoll& Poll : PendingPolls)
	{
		Poll.OnComplete(PageChannelError(EHttpServerResponseCodes::ServiceUnavail, TEXT("stopping"), TEXT("The page channel has stopped")));
	}
	PendingPolls.Reset();
}

// Wraps Handler in the token check, so the handlers themselves do not repeat it; a route bound to
// the router directly would go without it. Router must be valid here. The handle is kept in Routes
// for Stop to unbind.
void FEditorPageChannel::BindChannelRoute(const TCHAR* Path, EHttpServerRequestVerbs Verb, FRouteHandler Handler)
{
	Routes.Add(Router->BindRoute(FHttpPath(Path), Verb,
		FHttpRequestHandler::CreateLambda([this, Handler](const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) {
			if (!IsAuthorized(Request))
			{
				OnComplete(PageChannelError(EHttpServerResponseCodes::Denied, TEXT("unauthorized"), TEXT("Missing or wrong page channel token")));
				return true;
			}
			// The result tells the router that the request was taken, not that it was answered:
			// the reply goes through OnComplete and may come later, as for a parked poll.
			return (this->*Handler)(Request, OnComplete);
		})));
}

bool FEditorPageChannel::IsAuthorized(const FHttpServerRequest& Request) const
{
	const TArray<FString>* Values = Request.Headers.Find(TEXT("Authorization"));
	// A request with several Authorization values is refused rather than judged by one of them.
	if (!Values || Values->Num() != 1)
	{
		return false;
	}
	const FString Expected = TEXT("Bearer ") + Token;
	const FString& Given = (*Values)[0];
	// Compared in full whatever the first difference, so the answer's timing tells nothing about the token.
	uint32 Difference = Given.Len() != Expected.Len() ? 1u : 0u;
	// Runs over the expected text and reads 0 past the end of a shorter given one. A longer value
	// that begins with the right text shows no difference in this loop; the length bit set
	// beforehand is what refuses it.
	for (int32 Index = 0; Index < Expected.Len(); ++Index)
	{
		Difference |= static_cast<uint32>(Expected[Index]) ^ static_cast<uint32>(Index < Given.Len() ? Given[Index] : 0);
	}
	return Difference == 0;
}

// Reads the JSON body and finds the live browser it names. On false the error reply has already
// been sent, so a caller must not complete the request again; it just returns true to the router.
// On true both outputs are set and the caller owes the reply.
bool FEditorPageChannel::ReadBrowserRequest(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete, TSharedPtr<FJsonObject>& OutBody,
	TSharedPtr<SWebBrowser>& OutBrowser) const
{
	FString Text;
	FFileHelper::BufferToString(Text, Request.Body.GetData(), Request.Body.Num());
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
	// Unparsable text, a null object and a missing field all end as a null BrowserField, so the
	// one check below covers them.
	const TSharedPtr<FJsonValue> BrowserField = FJsonSerializer::Deserialize(Reader, OutBody) && OutBody.IsValid() ? OutBody->TryGetField(TEXT("browser")) : nullptr;
	int32 BrowserId = 0;
	// The type is tested first because TryGetNumber can also convert a numeric string: "browser":
	// 7 is accepted, "browser": "7" is not.
	if (!BrowserField.IsValid() || BrowserField->Type != EJson::Number || !BrowserField->TryGetNumber(BrowserId))
	{
		OnComplete(PageChannelError(EHttpServerResponseCodes::BadRequest, TEXT("bad_request"), TEXT("The body must be a JSON object with a numeric \"browser\"")));
		return false;
	}
	OutBrowser = FHeadlessWebBrowser::FindLiveBrowser(BrowserId);
	if (!OutBrowser.IsValid())
	{
		OnComplete(PageChannelError(EHttpServerResponseCodes::NotFound, TEXT("no_browser"), FString::Printf(TEXT("No live browser %d"), BrowserId)));
		return false;
	}
	return true;
}

// Having no live browser is not an error; the reply then holds an empty array.
bool FEditorPageChannel::HandleListBrowsers(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	TArray<TSharedPtr<FJsonValue>> Browsers;
	for (const TSharedRef<SWebBrowser>& Browser : FHeadlessWebBrowser::GetLiveBrowsers())
	{
		Browsers.Add(MakeShared<FJsonValueObject>(PageChannelBrowserJson(*Browser)));
	}
	const TSharedRef<FJsonObject> Reply = MakeShared<FJsonObject>();
	Reply->SetArrayField(TEXT("browsers"), Browsers);
	OnComplete(PageChannelJson(Reply));
	return true;
}

bool FEditorPageChannel::HandleLoadCompleted(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	TSharedPtr<FJsonObject> Body;
	TSharedPtr<SWebBrowser> Browser;
	if (ReadBrowserRequest(Request, OnComplete, Body, Browser))
	{
		Browser->NotifyLoadCompleted();
		OnComplete(FHttpServerResponse::Ok());
	}
	return true;
}

bool FEditorPageChannel::HandleCall(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	TSharedPtr<FJsonObject> Body;
	TSharedPtr<SWebBrowser> Browser;
	if (!ReadBrowserRequest(Request, OnComplete, Body, Browser))
	{
		return true;
	}
	FString ObjectName;
	FString FunctionName;
	const TArray<TSharedPtr<FJsonValue>>* Arguments = nullptr;
	// All three fields are required, so a call without parameters must still send an empty
	// "arguments" array.
	if (!Body->TryGetStringField(TEXT("object"), ObjectName) || !Body->TryGetStringField(TEXT("function"), FunctionName)
		|| !Body->TryGetArrayField(TEXT("arguments"), Arguments))
	{
		OnComplete(PageChannelError(EHttpServerResponseCodes::BadRequest, TEXT("bad_request"), TEXT("A call needs \"object\", \"function\" and an \"arguments\" array")));
		return true;
	}
	TSharedPtr<FJsonValue> Result;
	FString Error;
	if (!Browser->CallBoundFunction(ObjectName, FunctionName, *Arguments, Result, Error))
	{
		OnComplete(PageChannelError(EHttpServerResponseCodes::BadRequest, TEXT("call_failed"), Error));
		return true;
	}
	const TSharedRef<FJsonObject> Reply = MakeShared<FJsonObject>();
	// A function that gives no value is answered with JSON null, so a successful reply has a
	// "result" field either way.
	Reply->SetField(TEXT("result"), Result.IsValid() ? Result : MakeShared<FJsonValueNull>());
	OnComplete(PageChannelJson(Reply));
	return true;
}

// Lists the actions from index After onward. With 5 recorded and After 3, it returns indexes 3 and
// 4 and "next" 5, which the client sends as its following "after".
TUniquePtr<FHttpServerResponse> FEditorPageChannel::ActionsResponse(const SWebBrowser& Browser, int32 After)
{
	const TArray<FHeadlessPageAction>& Actions = Browser.GetPageActions();
	TArray<TSharedPtr<FJsonValue>> Items;
	for (int32 Index = After; Index < Actions.Num(); ++Index)
	{
		const TSharedRef<FJsonObject> Item = MakeShared<FJsonObject>();
		Item->SetNumberField(TEXT("index"), Index);
		Item->SetStringField(TEXT("kind"), PageActionKindName(Actions[Index].Kind));
		Item->SetStringField(TEXT("url"), Actions[Index].URL);
		Item->SetStringField(TEXT("text"), Actions[Index].Text);
		Items.Add(MakeShared<FJsonValueObject>(Item));
	}
	const TSharedRef<FJsonObject> Reply = MakeShared<FJsonObject>();
	Reply->SetArrayField(TEXT("actions"), Items);
	// The maximum keeps the cursor from moving backwards: with After 7 and 5 actions the list is
	// empty and "next" stays 7.
	Reply->SetNumberField(TEXT("next"), FMath::Max(After, Actions.Num()));
	return PageChannelJson(Reply);
}

// A long poll: answers at once when there are actions past "after" or no wait is wanted, otherwise
// leaves the reply to TickPolls.
bool FEditorPageChannel::HandleActions(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const FString* BrowserText = Request.QueryParams.Find(TEXT("browser"));
	const FString* AfterText = Request.QueryParams.Find(TEXT("after"));
	const FString* WaitText = Request.QueryParams.Find(TEXT("wait"));
	// "after" and "wait" are optional but checked when given, so a malformed value is refused
	// instead of being read as 0.
	if (!BrowserText || !PageChannelIsCount(*BrowserText) || (AfterText && !PageChannelIsCount(*AfterText)) || (WaitText && !PageChannelIsCount(*WaitText)))
	{
		OnComplete(PageChannelError(EHttpServerResponseCodes::BadRequest, TEXT("bad_request"), TEXT("Use ?browser=<id>[&after=<index>][&wait=<seconds>]")));
		return true;
	}
	const int32 BrowserId = FCString::Atoi(**BrowserText);
	const TSharedPtr<SWebBrowser> Browser = FHeadlessWebBrowser::FindLiveBrowser(BrowserId);
	if (!Browser.IsValid())
	{
		OnComplete(PageChannelError(EHttpServerResponseCodes::NotFound, TEXT("no_browser"), FString::Printf(TEXT("No live browser %d"), BrowserId)));
		return true;
	}
	const int32 After = AfterText ? FCString::Atoi(**AfterText) : 0;
	// Without "wait" the default applies; a longer wait than MaxPollSeconds is cut to it, and
	// wait=0 makes the request a plain query.
	const double WaitSeconds = WaitText ? FMath::Min(FCString::Atod(**WaitText), MaxPollSeconds) : PageChannelDefaultPollSeconds;
	if (Browser->GetPageActions().Num() > After || WaitSeconds <= 0.0)
	{
		OnComplete(ActionsResponse(*Browser, After));
		return true;
	}
	// The poll keeps the browser's id, not a pointer, so waiting does not keep the widget alive
	// and TickPolls can tell when it has gone.
	PendingPolls.Add({BrowserId, After, FPlatformTime::Seconds() + WaitSeconds, OnComplete});
	return true;
}

// Completes each poll whose browser is gone, which has new actions, or whose deadline has passed.
// A timed-out poll gets a normal reply with an empty list and an unchanged "next", so the client
// can simply ask again.
bool FEditorPageChannel::TickPolls(float DeltaTime)
{
	const double Now = FPlatformTime::Seconds();
	// The index advances only for a poll that keeps waiting. Removing one moves the next into the
	// same slot, and stepping on would skip it until the next tick.
	for (int32 Index = 0; Index < PendingPolls.Num();)
	{
		FPendingPoll& Poll = PendingPolls[Index];
		const TSharedPtr<SWebBrowser> Browser = FHeadlessWebBrowser::FindLiveBrowser(Poll.BrowserId);
		if (!Browser.IsValid())
		{
			Poll.OnComplete(PageChannelError(EHttpServerResponseCodes::NotFound, TEXT("no_browser"), FString::Printf(TEXT("No live browser %d"), Poll.BrowserId)));
		}
		else if (Browser->GetPageActions().Num() > Poll.After || Now >= Poll.Deadline)
		{
			Poll.OnComplete(ActionsResponse(*Browser, Poll.After));
		}
		else
		{
			++Index;
			continue;
		}
		// Poll refers into the array, so it must not be used after this removal.
		PendingPolls.RemoveAt(Index);
	}
	// True keeps the ticker registered, even while no poll is waiting.
	return true;
}

bool FEditorPageChannel::HandleConsole(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	TSharedPtr<FJsonObject> Body;
	TSharedPtr<SWebBrowser> Browser;
	if (!ReadBrowserRequest(Request, OnComplete, Body, Browser))
	{
		return true;
	}
	FString Message;
	if (!Body->TryGetStringField(TEXT("message"), Message))
	{
		OnComplete(PageChannelError(EHttpServerResponseCodes::BadRequest, TEXT("bad_request"), TEXT("A console message needs \"message\"")));
		return true;
	}
	FString Source;
	FString Severity;
	int32 Line = 0;
	Body->TryGetStringField(TEXT("source"), Source);
	Body->TryGetStringField(TEXT("severity"), Severity);
	Body->TryGetNumberField(TEXT("line"), Line);
	Browser->NotifyConsoleMessage(Message, Source, Line, PageChannelSeverity(Severity));
	OnComplete(FHttpServerResponse::Ok());
	return true;
}

// Asks the widget whether a navigation or popup should go ahead. Nothing is loaded here; the
// client gets the verdict in "cancel" and has to act on it.
bool FEditorPageChannel::HandleNavigation(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	TSharedPtr<FJsonObject> Body;
	TSharedPtr<SWebBrowser> Browser;
	if (!ReadBrowserRequest(Request, OnComplete, Body, Browser))
	{
		return true;
	}
	FString Url;
	if (!Body->TryGetStringField(TEXT("url"), Url))
	{
		OnComplete(PageChannelError(EHttpServerResponseCodes::BadRequest, TEXT("bad_request"), TEXT("A navigation needs \"url\"")));
		return true;
	}
	bool bCancel = false;
	bool bPopup = false;
	// A missing "popup" leaves false, so the request counts as an ordinary navigation.
	Body->TryGetBoolField(TEXT("popup"), bPopup);
	if (bPopup)
	{
		FString Frame;
		Body->TryGetStringField(TEXT("frame"), Frame);
		bCancel = Browser->NotifyBeforePopup(Url, Frame);
	}
	else
	{
		FWebNavigationRequest Navigation;
		// A missing flag leaves the value that FWebNavigationRequest starts with.
		Body->TryGetBoolField(TEXT("redirect"), Navigation.bIsRedirect);
		Body->TryGetBoolField(TEXT("main_frame"), Navigation.bIsMainFrame);
		bCancel = Browser->NotifyBeforeNavigation(Url, Navigation);
	}
	const TSharedRef<FJsonObject> Reply = MakeShared<FJsonObject>();
	Reply->SetBoolField(TEXT("cancel"), bCancel);
	OnComplete(PageChannelJson(Reply));
	return true;
}

// Needs no browser and ignores the body. A tab that cannot be opened is reported as "opened":
// false in a normal reply, not as an HTTP error.
bool FEditorPageChannel::HandleOpenPanel(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedRef<FJsonObject> Reply = MakeShared<FJsonObject>();
	Reply->SetBoolField(TEXT("opened"), FGlobalTabmanager::Get()->TryInvokeTab(FTabId(FName(TEXT("OrlixAIPanel")))).IsValid());
	OnComplete(PageChannelJson(Reply));
	return true;
}

// Opens the editor of an asset given by package or object path; no browser is involved, so the
// body is parsed here rather than by ReadBrowserRequest. "/Game/Maps/Hall" becomes
// "/Game/Maps/Hall.Hall", while a path that already contains a dot is used unchanged.
bool FEditorPageChannel::HandleOpenAsset(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FString Text;
	FFileHelper::BufferToString(Text, Request.Body.GetData(), Request.Body.Num());
	TSharedPtr<FJsonObject> Body;
	FString Path;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Body) || !Body.IsValid() || !Body->TryGetStringField(TEXT("path"), Path))
	{
		OnComplete(PageChannelError(EHttpServerResponseCodes::BadRequest, TEXT("bad_request"), TEXT("The body must be a JSON object with \"path\"")));
		return true;
	}
	// A package path names the asset of the same name inside it.
	const FString ObjectPath = Path.Contains(TEXT(".")) ? Path : Path + TEXT(".") + FPaths::GetBaseFilename(Path);
	// The flags keep a wrong path from the client out of the log as a load warning; the reply
	// below reports it instead.
	UObject* Asset = LoadObject<UObject>(nullptr, *ObjectPath, nullptr, LOAD_NoWarn | LOAD_Quiet);
	UAssetEditorSubsystem* AssetEditors = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr;
	// A missing editor or subsystem gives the same "no_asset" answer as a missing asset.
	if (!Asset || !AssetEditors)
	{
		OnComplete(PageChannelError(EHttpServerResponseCodes::NotFound, TEXT("no_asset"), FString::Printf(TEXT("No asset %s"), *Path)));
		return true;
	}
	const TSharedRef<FJsonObject> Reply = MakeShared<FJsonObject>();
	// False here means that the asset was loaded but its editor did not open.
	Reply->SetBoolField(TEXT("opened"), AssetEditors->OpenEditorForAsset(Asset));
	OnComplete(PageChannelJson(Reply));
	return true;
}
