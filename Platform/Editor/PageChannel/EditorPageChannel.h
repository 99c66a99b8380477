#pragma once

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "HttpResultCallback.h"
#include "HttpRouteHandle.h"
#include "HttpServerRequest.h"

class FJsonObject;
class IHttpRouter;
class SWebBrowser;

/**
 * The page channel of orlix-editor: a loopback HTTP API through which a real browser, driven by a test harness,
 * plays the page of the editor's headless SWebBrowser widgets. It lists the live browsers, completes their
 * loads, hands out what they were asked to load and run (long poll), passes console messages, asks their
 * navigation and pop-up decisions, calls the objects bound into them, and opens the chat panel's tab or an
 * asset's editor. Every request must carry the launch's token as "Authorization: Bearer <token>"; the token and
 * port are written to a file only the user can read. Routes run on the game thread.
 */
class FEditorPageChannel
{
public:
	~FEditorPageChannel();

	/**
	 * Listens on 127.0.0.1:Port and writes {"port": Port, "token": "<token>"} to TokenFile (mode 0600, replaced
	 * atomically). False with OutError when the port cannot be bound or the file cannot be written.
	 */
	bool Start(uint32 Port, const FString& TokenFile, FString& OutError);
	/** Unbinds the routes and answers every waiting poll with 503. */
	void Stop();

	/** The longest a poll of /page/actions waits for something new, in seconds. */
	static constexpr double MaxPollSeconds = 60.0;

private:
	struct FPendingPoll
	{
		int32 BrowserId = 0;
		int32 After = 0;
		double Deadline = 0.0;
		FHttpResultCallback OnComplete;
	};

	using FRouteHandler = bool (FEditorPageChannel::*)(const FHttpServerRequest&, const FHttpResultCallback&);

	void BindChannelRoute(const TCHAR* Path, EHttpServerRequestVerbs Verb, FRouteHandler Handler);
	bool IsAuthorized(const FHttpServerRequest& Request) const;

	bool HandleListBrowsers(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	bool HandleLoadCompleted(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	bool HandleCall(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	bool HandleActions(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	bool HandleConsole(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	bool HandleNavigation(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	bool HandleOpenPanel(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);
	bool HandleOpenAsset(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	/** The request's JSON object body and the live browser its "browser" names; answers the error itself when either is missing. */
	bool ReadBrowserRequest(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete, TSharedPtr<FJsonObject>& OutBody,
		TSharedPtr<SWebBrowser>& OutBrowser) const;
	/** Answers the polls that have something new, whose browser is gone or whose time is up. */
	bool TickPolls(float DeltaTime);
	static TUniquePtr<FHttpServerResponse> ActionsResponse(const SWebBrowser& Browser, int32 After);

	TSharedPtr<IHttpRouter> Router;
	TArray<FHttpRouteHandle> Routes;
	FTSTicker::FDelegateHandle TickHandle;
	TArray<FPendingPoll> PendingPolls;
	FString Token;
};
