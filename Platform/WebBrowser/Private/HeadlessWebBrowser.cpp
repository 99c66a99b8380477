/*
 * Keeps the process-wide state of the headless browser, which is a list of live widgets, the next
 * widget id and an on/off flag for the web module, and turns JSON arguments into calls of
 * reflected functions. Widgets enter the list through Register and leave it through Unregister;
 * GetLiveBrowsers turns the raw pointers into shared references, and FindLiveBrowser searches
 * those by id. CallFunction resolves the name, checks the argument count, converts the arguments
 * into one parameter buffer, runs ProcessEvent and reads the return value from the same buffer.
 * The shared state has no lock, so its users must stay on one thread.
 */
#include "HeadlessWebBrowser.h"
#include "Dom/JsonValue.h"
#include "SWebBrowser.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
	bool GHeadlessWebModuleAvailable = true;
	// Raw pointers that own nothing. An entry must leave the list before its widget's memory does,
	// because GetLiveBrowsers dereferences every one.
	TArray<SWebBrowser*> GHeadlessLiveBrowsers;
	int32 GHeadlessNextBrowserId = 1;

	const TCHAR* HeadlessJsonTypeName(const TSharedPtr<FJsonValue>& Value)
	{
		// A null pointer is caught first, so the switch below only reads the type of a valid
		// value.
		if (!Value.IsValid() || Value->IsNull())
		{
			return TEXT("null");
		}
		switch (Value->Type)
		{
		case EJson::String:
			return TEXT("a string");
		case EJson::Number:
			return TEXT("a number");
		case EJson::Boolean:
			return TEXT("a boolean");
		case EJson::Array:
			return TEXT("an array");
		default:
			return TEXT("an object");
		}
	}

	// Writes one script argument into its parameter; false with the reason when the value does not fit.
	bool HeadlessImportArgument(FProperty* Parameter, const TSharedPtr<FJsonValue>& Value, void* Parms, FString& OutProblem)
	{
		// A null pointer becomes EJson::None, which matches none of the types asked for below, so
		// Value is dereferenced only once its type has matched.
		const EJson Type = Value.IsValid() ? Value->Type : EJson::None;
		if (FStrProperty* StrParameter = CastField<FStrProperty>(Parameter))
		{
			if (Type != EJson::String)
			{
				// OutProblem is a noun phrase, not a sentence: CallFunction puts it after "must
				// be" in its error text.
				OutProblem = TEXT("a string");
				return false;
			}
			*StrParameter->ContainerPtrToValuePtr<FString>(Parms) = Value->AsString();
			return true;
		}
		if (FBoolProperty* BoolParameter = CastField<FBoolProperty>(Parameter))
		{
			if (Type != EJson::Boolean)
			{
				OutProblem = TEXT("a boolean");
				return false;
			}
			BoolParameter->SetPropertyValue_InContainer(Parms, Value->AsBool());
			return true;
		}
		if (FIntProperty* IntParameter = CastField<FIntProperty>(Parameter))
		{
			double Number = 0.0;
			// The range is tested before the cast, since converting an out-of-range double to
			// int32 is undefined. 3.0 passes, 3.5 differs from its floor and fails, and 2147483648
			// is above MAX_int32 and fails.
			if (Type != EJson::Number || !Value->TryGetNumber(Number) || Number != FMath::FloorToDouble(Number) || Number < MIN_int32 || Number > MAX_int32)
			{
				OutProblem = TEXT("a whole number within 32 bits");
				return false;
			}
			*IntParameter->ContainerPtrToValuePtr<int32>(Parms) = static_cast<int32>(Number);
			return true;
		}
		OutProblem = FString::Printf(TEXT("a value of an unsupported type (%s)"), *Parameter->GetClass()->GetName());
		return false;
	}

	// Reads the value from the buffer ProcessEvent wrote to. A return type other than string, bool
	// or int32 gives null, which the caller cannot tell from a function that returns nothing.
	TSharedPtr<FJsonValue> HeadlessExportResult(const FProperty* Result, const void* Parms)
	{
		if (const FStrProperty* StrResult = CastField<FStrProperty>(Result))
		{
			return MakeShared<FJsonValueString>(*StrResult->ContainerPtrToValuePtr<FString>(Parms));
		}
		if (const FBoolProperty* BoolResult = CastField<FBoolProperty>(Result))
		{
			return MakeShared<FJsonValueBoolean>(BoolResult->GetPropertyValue_InContainer(Parms));
		}
		if (const FIntProperty* IntResult = CastField<FIntProperty>(Result))
		{
			return MakeShared<FJsonValueNumber>(*IntResult->ContainerPtrToValuePtr<int32>(Parms));
		}
		return nullptr;
	}
}

void FHeadlessWebBrowser::SetWebModuleAvailable(bool bAvailable)
{
	GHeadlessWebModuleAvailable = bAvailable;
}

bool FHeadlessWebBrowser::IsWebModuleAvailable()
{
	return GHeadlessWebModuleAvailable;
}

int32 FHeadlessWebBrowser::Register(SWebBrowser* Browser)
{
	GHeadlessLiveBrowsers.Add(Browser);
	// Ids start at 1 and only count up, so the id of a destroyed widget is not handed to a later
	// one.
	return GHeadlessNextBrowserId++;
}

void FHeadlessWebBrowser::Unregister(SWebBrowser* Browser)
{
	GHeadlessLiveBrowsers.Remove(Browser);
}

TArray<TSharedRef<SWebBrowser>> FHeadlessWebBrowser::GetLiveBrowsers()
{
	TArray<TSharedRef<SWebBrowser>> Browsers;
	for (SWebBrowser* Browser : GHeadlessLiveBrowsers)
	{
		// A widget being made or destroyed has no owner yet (or any more); it is not offered.
		if (Browser->DoesSharedInstanceExist())
		{
			// The shared references keep the widgets alive for as long as the caller holds the
			// array.
			Browsers.Add(StaticCastSharedRef<SWebBrowser>(Browser->AsShared()));
		}
	}
	return Browsers;
}

TSharedPtr<SWebBrowser> FHeadlessWebBrowser::FindLiveBrowser(int32 HeadlessId)
{
	for (const TSharedRef<SWebBrowser>& Browser : GetLiveBrowsers())
	{
		if (Browser->GetHeadlessId() == HeadlessId)
		{
			return Browser;
		}
	}
	return nullptr;
}

bool FHeadlessWebBrowser::CallFunction(UObject* Object, const FString& FunctionName, const TArray<TSharedPtr<FJsonValue>>& Arguments, TSharedPtr<FJsonValue>& OutResult,
	FString& OutError)
{
	// Cleared before any check, so that a refused call does not leave an earlier result behind.
	OutResult.Reset();
	// Finding (never adding) the name: a page cannot fill the name table with names no function has.
	const FName Name = FunctionName.IsEmpty() || FunctionName.Len() >= NAME_SIZE ? FName() : FName(*FunctionName, FNAME_Find);
	UFunction* Function = Name.IsNone() ? nullptr : Object->FindFunction(Name);
	if (!Function || !Function->GetNativeFunc())
	{
		OutError = FString::Printf(TEXT("%s has no function '%s'"), *Object->GetClass()->GetName(), *FunctionName);
		return false;
	}
	TArray<FProperty*> Parameters;
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		// The return value carries CPF_Parm as well, so it has to be excluded by its own flag or
		// it would count as an argument.
		if (It->HasAnyPropertyFlags(CPF_Parm) && !It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Parameters.Add(*It);
		}
	}
	// With the counts equal, Arguments[Index] is in range for every parameter in the loop below.
	if (Parameters.Num() != Arguments.Num())
	{
		OutError = FString::Printf(TEXT("%s takes %d arguments, not %d"), *Function->GetName(), Parameters.Num(), Arguments.Num());
		return false;
	}
	TArray<uint8> Parms;
	Parms.SetNumZeroed(Function->ParmsSize);
	// Constructs the parameters, such as FString values, in the zeroed bytes. From here on each
	// way out has to call DestroyStruct, or the memory those strings own would leak.
	Function->InitializeStruct(Parms.GetData());
	for (int32 Index = 0; Index < Parameters.Num(); ++Index)
	{
		FString Expected;
		if (!HeadlessImportArgument(Parameters[Index], Arguments[Index], Parms.GetData(), Expected))
		{
			OutError = FString::Printf(TEXT("Argument %d (%s) of %s must be %s, not %s"), Index + 1, *Parameters[Index]->GetName(), *Function->GetName(), *Expected,
				HeadlessJsonTypeName(Arguments[Index]));
			Function->DestroyStruct(Parms.GetData());
			return false;
		}
	}
	// Reached only when every argument has been converted, so a bad last argument means the
	// function does not run at all.
	Object->ProcessEvent(Function, Parms.GetData());
	if (const FProperty* Result = Function->GetReturnProperty())
	{
		// The result is copied out before DestroyStruct, which releases the string a returned
		// FString points to.
		OutResult = HeadlessExportResult(Result, Parms.GetData());
	}
	Function->DestroyStruct(Parms.GetData());
	return true;
}
