/*
 * Records what a web page widget is asked to do and lets a driver act as the page. LoadURL,
 * LoadString and ExecuteJavascript append to one ordered list of actions, and a load also resets
 * the loaded flag until NotifyLoadCompleted sets it. The Notify methods fire the delegates that
 * Construct copied from the arguments. CallBoundFunction finds an object by its bound name and
 * passes the call on to FHeadlessWebBrowser.
 */
#include "SWebBrowser.h"
#include "Dom/JsonValue.h"
#include "HeadlessWebBrowser.h"
#include "IWebBrowserWindow.h"
#include "UObject/Object.h"

SWebBrowser::SWebBrowser()
	: HeadlessId(FHeadlessWebBrowser::Register(this))
{
}

SWebBrowser::~SWebBrowser()
{
	FHeadlessWebBrowser::Unregister(this);
}

void SWebBrowser::Construct(const FArguments& InArgs)
{
	ConstructionArguments = InArgs;
	if (!InArgs._InitialURL.IsEmpty())
	{
		LoadURL(InArgs._InitialURL);
	}
}

void SWebBrowser::LoadURL(FString NewURL)
{
	bLoaded = false;
	LoadedURL = NewURL;
	LoadedContents.Reset();
	// NewURL is moved from here, so LoadedURL has to be copied from it first.
	PageActions.Add({FHeadlessPageAction::EKind::LoadURL, MoveTemp(NewURL), FString()});
}

void SWebBrowser::LoadString(FString Contents, FString DummyURL)
{
	bLoaded = false;
	LoadedURL = DummyURL;
	LoadedContents = Contents;
	PageActions.Add({FHeadlessPageAction::EKind::LoadString, MoveTemp(DummyURL), MoveTemp(Contents)});
}

void SWebBrowser::ExecuteJavascript(const FString& ScriptText)
{
	ExecutedScripts.Add(ScriptText);
	PageActions.Add({FHeadlessPageAction::EKind::Script, FString(), ScriptText});
}

void SWebBrowser::BindUObject(const FString& Name, UObject* Object, bool bIsPermanent)
{
	// This list gains an entry on each bind and UnbindUObject leaves it alone, while the map holds
	// one entry per lower-case name. Binding "Api" and then "API" lists two names but keeps only
	// the second object.
	BoundObjectNames.Add(Name);
	BoundObjects.Add(Name.ToLower(), Object);
}

void SWebBrowser::UnbindUObject(const FString& Name, UObject* Object, bool bIsPermanent)
{
	BoundObjects.Remove(Name.ToLower());
}

UObject* SWebBrowser::FindBoundObject(const FString& Name) const
{
	const TWeakObjectPtr<UObject>* Found = BoundObjects.Find(Name.ToLower());
	// The map holds weak pointers, so an object that has been destroyed reads as null, just like a
	// name that was not bound.
	return Found ? Found->Get() : nullptr;
}

void SWebBrowser::NotifyLoadCompleted()
{
	// Set before the delegate fires, so a handler sees IsLoaded as true, and a handler that starts
	// another load leaves it false.
	bLoaded = true;
	ConstructionArguments._OnLoadCompleted.ExecuteIfBound();
}

void SWebBrowser::NotifyConsoleMessage(const FString& Message, const FString& Source, int32 Line, EWebBrowserConsoleLogSeverity Severity)
{
	ConstructionArguments._OnConsoleMessage.ExecuteIfBound(Message, Source, Line, Severity);
}

bool SWebBrowser::NotifyBeforeNavigation(const FString& Url, const FWebNavigationRequest& Request)
{
	// Execute on an unbound delegate with a return value asserts, hence the IsBound test first.
	return ConstructionArguments._OnBeforeNavigation.IsBound() && ConstructionArguments._OnBeforeNavigation.Execute(Url, Request);
}

bool SWebBrowser::NotifyBeforePopup(const FString& Url, const FString& Frame)
{
	return ConstructionArguments._OnBeforePopup.IsBound() && ConstructionArguments._OnBeforePopup.Execute(Url, Frame);
}

bool SWebBrowser::CallBoundFunction(const FString& ObjectName, const FString& FunctionName, const TArray<TSharedPtr<FJsonValue>>& Arguments,
	TSharedPtr<FJsonValue>& OutResult, FString& OutError)
{
	OutResult.Reset();
	UObject* Object = FindBoundObject(ObjectName);
	if (!Object)
	{
		OutError = FString::Printf(TEXT("No object is bound as '%s'"), *ObjectName);
		return false;
	}
	return FHeadlessWebBrowser::CallFunction(Object, FunctionName, Arguments, OutResult, OutError);
}
