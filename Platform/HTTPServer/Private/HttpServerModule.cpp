#include "HttpServerModule.h"

#include "HttpListener.h"
#include "IHttpRouter.h"
#include "Modules/ModuleManager.h"

FHttpServerModule::FHttpServerModule() = default;

FHttpServerModule::~FHttpServerModule() = default;

FHttpServerModule& FHttpServerModule::Get()
{
	return FModuleManager::LoadModuleChecked<FHttpServerModule>(TEXT("HTTPServer"));
}

bool FHttpServerModule::IsAvailable()
{
	return FModuleManager::Get().IsModuleLoaded(TEXT("HTTPServer"));
}

void FHttpServerModule::StartupModule()
{
}

void FHttpServerModule::ShutdownModule()
{
	StopAllListeners();
	Listeners.Empty();
}

TSharedPtr<IHttpRouter> FHttpServerModule::GetHttpRouter(uint32 Port, bool bFailOnBindFailure)
{
	// As the engine's: a port is bound only once listeners are enabled (by StartAllListeners), so before that a
	// router comes back whether or not the port is free, and the failure shows only when the listeners start.
	if (TUniquePtr<FHttpListener>* Existing = Listeners.Find(Port))
	{
		if (!bListenersEnabled || (*Existing)->IsListening())
		{
			return (*Existing)->GetRouter();
		}
		// An enabled listener that is not listening could not bind: it is dropped and tried anew.
		Listeners.Remove(Port);
	}
	TUniquePtr<FHttpListener> NewListener = MakeUnique<FHttpListener>(Port);
	if (bListenersEnabled && !NewListener->StartListening() && bFailOnBindFailure)
	{
		return nullptr;
	}
	return Listeners.Add(Port, MoveTemp(NewListener))->GetRouter();
}

void FHttpServerModule::StartAllListeners()
{
	bListenersEnabled = true;
	for (auto& Entry : Listeners)
	{
		Entry.Value->StartListening();
	}
}

void FHttpServerModule::StopAllListeners()
{
	bListenersEnabled = false;
	for (auto& Entry : Listeners)
	{
		Entry.Value->StopListening();
	}
}

bool FHttpServerModule::HasPendingListeners() const
{
	for (const auto& Entry : Listeners)
	{
		if (!Entry.Value->IsListening())
		{
			return true;
		}
	}
	return false;
}

IMPLEMENT_MODULE(FHttpServerModule, HTTPServer)
