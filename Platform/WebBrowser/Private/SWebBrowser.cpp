#include "SWebBrowser.h"

void SWebBrowser::Construct(const FArguments& InArgs)
{
	OnLoadCompleted = InArgs._OnLoadCompleted;
	OnConsoleMessage = InArgs._OnConsoleMessage;
	LoadedURL = InArgs._InitialURL;
}

void SWebBrowser::LoadURL(FString NewURL)
{
	LoadedURL = MoveTemp(NewURL);
}

void SWebBrowser::LoadString(FString Contents, FString DummyURL)
{
	LoadedURL = MoveTemp(DummyURL);
}

void SWebBrowser::ExecuteJavascript(const FString& ScriptText)
{
	ExecutedScripts.Add(ScriptText);
}

void SWebBrowser::BindUObject(const FString& Name, UObject* Object, bool bIsPermanent)
{
	BoundObjectNames.Add(Name);
}

void SWebBrowser::NotifyLoadCompleted()
{
	OnLoadCompleted.ExecuteIfBound();
}
