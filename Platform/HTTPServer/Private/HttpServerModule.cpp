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
	TUniquePtr<FHttpListener>* Existing = Listeners.Find(Port);
	FHttpListener& Listener = Existing ? **Existing : *Listeners.Add(Port, MakeUnique<FHttpListener>(Port));
	if (!Listener.Bind() && bFailOnBindFailure)
	{
		if (!Existing)
		{
			Listeners.Remove(Port);
		}
		return nullptr;
	}
	return Listener.GetRouter();
}

void FHttpServerModule::StartAllListeners()
{
	for (auto& Entry : Listeners)
	{
		if (Entry.Value->Bind())
		{
			Entry.Value->StartListening();
		}
	}
}

void FHttpServerModule::StopAllListeners()
{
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
