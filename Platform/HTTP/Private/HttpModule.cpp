/*
 * Owns the HTTP thread's life and hands out requests bound to it. StartupModule makes and starts
 * the thread, CreateRequest passes it to each new request, and ShutdownModule stops it.
 */
#include "HttpModule.h"

#include "CurlHttpRequest.h"
#include "CurlHttpThread.h"
#include "HttpLog.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogHttp);

IMPLEMENT_MODULE(FHttpModule, HTTP)

FHttpModule::FHttpModule() = default;

FHttpModule::~FHttpModule()
{
	ShutdownModule();
}

FHttpModule& FHttpModule::Get()
{
	return FModuleManager::LoadModuleChecked<FHttpModule>(TEXT("HTTP"));
}

bool FHttpModule::IsAvailable()
{
	return FModuleManager::Get().IsModuleLoaded(TEXT("HTTP"));
}

void FHttpModule::StartupModule()
{
	// libcurl's global set-up has to precede the multi handle that Start creates.
	curl_global_init(CURL_GLOBAL_DEFAULT);
	HttpThread = MakeShared<FCurlHttpThread, ESPMode::ThreadSafe>();
	HttpThread->Start();
}

void FHttpModule::ShutdownModule()
{
	// The pointer is reset after stopping, so the destructor's second call does nothing.
	if (HttpThread)
	{
		HttpThread->Stop();
		HttpThread.Reset();
	}
}

TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpModule::CreateRequest()
{
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeShared<FCurlHttpRequest, ESPMode::ThreadSafe>(HttpThread, HttpConnectionTimeout);
	Request->SetDelegateThreadPolicy(DefaultDelegateThreadPolicy);
	return Request;
}
