// The class inspection tool: a class's Blueprint-visible properties and Blueprint-callable or event functions.

#include "OrlixAIModule.h"

#include "BlueprintTools/OrlixAIInspectClassHelpers.h"
#include "Dom/JsonObject.h"
#include "OrlixAIErrorCodes.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
	// Used when "limit" is missing, not a number, or zero after truncation.
	constexpr int32 InspectDefaultLimit = 30;
	constexpr int32 InspectMaxLimit = 100;
	constexpr int32 InspectTooltipMaxLen = 200;

	/** The arguments of one inspection, with their defaults. */
	struct FInspectClassQuery
	{
		FString ClassName;
		// Stays "all" when the argument is missing. The handler also knows "properties" and
		// "functions"; any other value selects neither section.
		FString Filter = TEXT("all");
		bool bIncludeInherited = false;
		FString Category;
		FString Query;
		int32 Limit = InspectDefaultLimit;
	};

	/** "limit" cut toward zero and saturated: 0 gives the default, above 100 counts as 100, below 0 as 1. */
	int32 ReadInspectLimit(const FJsonObject& Args)
	{
		double Number = 0.0;
		if (!Args.TryGetNumberField(TEXT("limit"), Number) || FMath::IsNaN(Number))
		{
			return InspectDefaultLimit;
		}
		// The clamp comes before the cast because converting an out-of-range double to an integer
		// is undefined in C++; NaN is turned away above for the same reason. So 1e12 saturates and
		// ends as 100, 2.7 becomes 2, 0.5 becomes 0 and gives 30, and -3 gives 1.
		const int32 Whole = static_cast<int32>(FMath::Clamp(Number, static_cast<double>(MIN_int32), static_cast<double>(MAX_int32)));
		if (Whole == 0)
		{
			return InspectDefaultLimit;
		}
		return Whole < 0 ? 1 : FMath::Min(Whole, InspectMaxLimit);
	}

	// The TryGet calls leave their target alone when a field is missing or cannot be converted, so
	// the struct's defaults survive. Nothing is reported for a bad argument.
	FInspectClassQuery ReadInspectQuery(const FJsonObject& Args)
	{
		FInspectClassQuery Query;
		Args.TryGetStringField(TEXT("class_name"), Query.ClassName);
		Args.TryGetStringField(TEXT("filter"), Query.Filter);
		Args.TryGetBoolField(TEXT("include_inherited"), Query.bIncludeInherited);
		Args.TryGetStringField(TEXT("category"), Query.Category);
		Args.TryGetStringField(TEXT("query"), Query.Query);
		Query.Limit = ReadInspectLimit(Args);
		return Query;
	}

	/** The member's metadata under Key, or empty. */
	template <typename TMember>
	FString InspectMetaData(const TMember& Member, const TCHAR* Key)
	{
		// A template because FProperty and UFunction share no base class that offers metadata:
		// properties are not UObjects.
		const FString* Found = Member.FindMetaData(Key);
		return Found ? *Found : FString();
	}

	/** The name and category filters of the query; the limit is the caller's. */
	template <typename TMember>
	bool InspectMemberPassesFilters(const TMember& Member, const FInspectClassQuery& Query)
	{
		// Both filters must pass, and an empty one passes everything. Matching is by substring:
		// query "mesh" with category "render" keeps StaticMesh in "Rendering". A member without a
		// category fails any category filter.
		return (Query.Query.IsEmpty() || Member.GetName().Contains(Query.Query, ESearchCase::IgnoreCase))
			&& (Query.Category.IsEmpty() || InspectMetaData(Member, TEXT("Category")).Contains(Query.Category, ESearchCase::IgnoreCase));
	}

	/** Writes "category" when the member has that metadata. */
	template <typename TMember>
	void AddInspectCategory(const TMember& Member, FJsonObject& Entry)
	{
		const FString Category = InspectMetaData(Member, TEXT("Category"));
		if (!Category.IsEmpty())
		{
			Entry.SetStringField(TEXT("category"), Category);
		}
	}

	/** Writes "tooltip" when the metadata has one of 1 to 200 characters; a longer one is left out, not shortened. */
	template <typename TMember>
	void AddInspectTooltip(const TMember& Member, FJsonObject& Entry)
	{
		const FString Tooltip = InspectMetaData(Member, TEXT("ToolTip"));
		if (!Tooltip.IsEmpty() && Tooltip.Len() <= InspectTooltipMaxLen)
		{
			Entry.SetStringField(TEXT("tooltip"), Tooltip);
		}
	}

	// Category, flags and tooltip are written only when there is something to say, so a reader
	// must treat them as optional; name and type are always there.
	TSharedRef<FJsonObject> DescribeInspectProperty(const FProperty& Property)
	{
		TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("name"), Property.GetName());
		Entry->SetStringField(TEXT("type"), InspectClassHelpers::PropertyToPinType(&Property));
		AddInspectCategory(Property, *Entry);
		TArray<TSharedPtr<FJsonValue>> Flags;
		// Each bit is tested by itself, so one property can carry several labels. CPF_Edit
		// together with CPF_DisableEditOnInstance, for example, lists both of their labels.
		const TPair<EPropertyFlags, const TCHAR*> FlagLabels[] = {
			{CPF_BlueprintReadOnly, TEXT("BlueprintReadOnly")},
			{CPF_Edit, TEXT("EditAnywhere")},
			{CPF_DisableEditOnInstance, TEXT("EditDefaultsOnly")},
			{CPF_Net, TEXT("Replicated")},
		};
		for (const TPair<EPropertyFlags, const TCHAR*>& Label : FlagLabels)
		{
			if (Property.HasAnyPropertyFlags(Label.Key))
			{
				Flags.Add(MakeShared<FJsonValueString>(Label.Value));
			}
		}
		if (!Flags.IsEmpty())
		{
			Entry->SetArrayField(TEXT("flags"), Flags);
		}
		AddInspectTooltip(Property, *Entry);
		return Entry;
	}

	// Execution pins and real parameters both go through here, so their entries have the same
	// three fields.
	TSharedRef<FJsonValueObject> MakeInspectParameter(const FString& Name, const TCHAR* Direction, const FString& Type)
	{
		TSharedRef<FJsonObject> Parameter = MakeShared<FJsonObject>();
		Parameter->SetStringField(TEXT("name"), Name);
		Parameter->SetStringField(TEXT("direction"), Direction);
		Parameter->SetStringField(TEXT("type"), Type);
		return MakeShared<FJsonValueObject>(Parameter);
	}

	/** Execution pins for an impure function, then the parameters; a compiled Blueprint function's locals are no parameters. */
	TArray<TSharedPtr<FJsonValue>> DescribeInspectParameters(const UFunction& Function, bool bIsPure)
	{
		// For an impure int32 F(FName Key, int32& Found) the list is execute and then, followed by
		// Key as a "name" input, Found as an "int" output and ReturnValue as an "int" output.
		TArray<TSharedPtr<FJsonValue>> Parameters;
		if (!bIsPure)
		{
			Parameters.Add(MakeInspectParameter(TEXT("execute"), TEXT("input"), TEXT("exec")));
			Parameters.Add(MakeInspectParameter(TEXT("then"), TEXT("output"), TEXT("exec")));
		}
		// The super of an overriding function is the function it overrides. Including it would
		// list the same parameters a second time.
		for (TFieldIterator<FProperty> It(&Function, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			const FProperty* Property = *It;
			if (!Property->HasAnyPropertyFlags(CPF_Parm))
			{
				continue;
			}
			const FString Type = InspectClassHelpers::PropertyToPinType(Property);
			// Tested before the out flag because a return value carries that flag too. It is
			// listed under a fixed name, whatever the property is called.
			if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				Parameters.Add(MakeInspectParameter(TEXT("ReturnValue"), TEXT("output"), Type));
			}
			else
			{
				Parameters.Add(MakeInspectParameter(Property->GetName(), Property->HasAnyPropertyFlags(CPF_OutParm) ? TEXT("output") : TEXT("input"), Type));
			}
		}
		return Parameters;
	}

	// "is_pure" is always written, while "is_event" and "is_static" appear only when true. A
	// missing one means false.
	TSharedRef<FJsonObject> DescribeInspectFunction(const UFunction& Function)
	{
		TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("name"), Function.GetName());
		AddInspectCategory(Function, *Entry);
		const bool bIsPure = Function.HasAnyFunctionFlags(FUNC_BlueprintPure);
		Entry->SetBoolField(TEXT("is_pure"), bIsPure);
		if (Function.HasAnyFunctionFlags(FUNC_BlueprintEvent))
		{
			Entry->SetBoolField(TEXT("is_event"), true);
		}
		if (Function.HasAnyFunctionFlags(FUNC_Static))
		{
			Entry->SetBoolField(TEXT("is_static"), true);
		}
		Entry->SetArrayField(TEXT("parameters"), DescribeInspectParameters(Function, bIsPure));
		AddInspectTooltip(Function, *Entry);
		return Entry;
	}

	/** Writes one section: the listed entries, their count, and the total with the truncation mark when fewer were listed. */
	void WriteInspectSection(FJsonObject& Data, const TCHAR* Section, TArray<TSharedPtr<FJsonValue>>& Listed, int32 Total)
	{
		const FString Name(Section);
		// Taken before the move below, which leaves the caller's array emptied.
		const int32 Count = Listed.Num();
		Data.SetArrayField(Name, MoveTemp(Listed));
		Data.SetNumberField(Name + TEXT("_count"), Count);
		// Fewer entries than the total can come from the limit or from the name and category
		// filters, since the callers count before filtering.
		if (Count < Total)
		{
			Data.SetNumberField(Name + TEXT("_total"), Total);
			Data.SetBoolField(Name + TEXT("_truncated"), true);
		}
	}

	EFieldIteratorFlags::SuperClassFlags InspectSuperFlags(const FInspectClassQuery& Query)
	{
		return Query.bIncludeInherited ? EFieldIteratorFlags::IncludeSuper : EFieldIteratorFlags::ExcludeSuper;
	}

	// Lists the Blueprint-visible, non-deprecated properties. Parent classes are walked only when
	// the query asks for inherited members.
	void WriteInspectProperties(const UClass& Class, const FInspectClassQuery& Query, FJsonObject& Data)
	{
		TArray<TSharedPtr<FJsonValue>> Listed;
		int32 Total = 0;
		for (TFieldIterator<FProperty> It(&Class, InspectSuperFlags(Query), EFieldIteratorFlags::ExcludeDeprecated); It; ++It)
		{
			const FProperty& Property = **It;
			if (!Property.HasAnyPropertyFlags(CPF_BlueprintVisible))
			{
				continue;
			}
			// Counts visible members before the query's filters. With 40 visible properties and 5
			// matches, the section shows a count of 5, a total of 40 and the truncation mark.
			++Total;
			// The loop keeps going once the limit is reached, because the total still has to be
			// completed.
			if (InspectMemberPassesFilters(Property, Query) && Listed.Num() < Query.Limit)
			{
				Listed.Add(MakeShared<FJsonValueObject>(DescribeInspectProperty(Property)));
			}
		}
		WriteInspectSection(Data, TEXT("properties"), Listed, Total);
	}

	void WriteInspectFunctions(const UClass& Class, const FInspectClassQuery& Query, FJsonObject& Data)
	{
		TArray<TSharedPtr<FJsonValue>> Listed;
		int32 Total = 0;
		for (TFieldIterator<UFunction> It(&Class, InspectSuperFlags(Query), EFieldIteratorFlags::ExcludeDeprecated); It; ++It)
		{
			const UFunction& Function = **It;
			// Either flag is enough, so events that cannot be called from a graph are listed too.
			// Functions marked BlueprintInternalUseOnly are left out of both the list and the
			// total.
			if (!Function.HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintEvent) || Function.HasMetaData(TEXT("BlueprintInternalUseOnly")))
			{
				continue;
			}
			++Total;
			if (InspectMemberPassesFilters(Function, Query) && Listed.Num() < Query.Limit)
			{
				Listed.Add(MakeShared<FJsonValueObject>(DescribeInspectFunction(Function)));
			}
		}
		WriteInspectSection(Data, TEXT("functions"), Listed, Total);
	}

	/** The names of the class's own implemented-interface list; the parents' lists are not read. */
	TArray<TSharedPtr<FJsonValue>> CollectInspectInterfaces(const UClass& Class)
	{
		TArray<TSharedPtr<FJsonValue>> Names;
		for (const FImplementedInterface& Implemented : Class.Interfaces)
		{
			// An entry's class pointer can be null, and such an entry is skipped rather than
			// dereferenced.
			if (Implemented.Class)
			{
				Names.Add(MakeShared<FJsonValueString>(Implemented.Class->GetName()));
			}
		}
		return Names;
	}
}

// Sends one response on each path and returns true on each, errors included, which tells the HTTP
// server that the request was handled here.
bool FOrlixAIModule::HandleInspectClass(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidJson, TEXT("Could not parse request body"));
		return true;
	}
	const FInspectClassQuery Query = ReadInspectQuery(*Args);
	// An omitted "class_name" arrives as an empty string and has no check of its own. Resolving
	// may load packages, so a request can take longer than a plain lookup.
	const UClass* Class = InspectClassHelpers::ResolveClass(Query.ClassName);
	if (!Class)
	{
		SendError(OnComplete, OrlixAIErrorCodes::ClassNotFound, FString::Printf(TEXT("Could not resolve class: '%s'"), *Query.ClassName),
			{TEXT("Try the full path format: /Script/Engine.ClassName"), TEXT("For Blueprint classes, use the asset path: /Game/BP_MyClass"),
				TEXT("Use search_assets to find the asset first")});
		return true;
	}

	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("class_name"), Class->GetName());
	Data->SetStringField(TEXT("full_path"), Class->GetPathName());
	// UObject has no superclass, so the field is left out for it.
	if (const UClass* Parent = Class->GetSuperClass())
	{
		Data->SetStringField(TEXT("parent_class"), Parent->GetName());
	}
	TArray<TSharedPtr<FJsonValue>> Interfaces = CollectInspectInterfaces(*Class);
	if (!Interfaces.IsEmpty())
	{
		Data->SetArrayField(TEXT("interfaces"), Interfaces);
	}
	// The filter ignores case. The class name, path, parent and interfaces above are sent whatever
	// it says, so an unknown filter still succeeds, with neither member section in the reply.
	const bool bAll = Query.Filter.Equals(TEXT("all"), ESearchCase::IgnoreCase);
	if (bAll || Query.Filter.Equals(TEXT("properties"), ESearchCase::IgnoreCase))
	{
		WriteInspectProperties(*Class, Query, *Data);
	}
	if (bAll || Query.Filter.Equals(TEXT("functions"), ESearchCase::IgnoreCase))
	{
		WriteInspectFunctions(*Class, Query, *Data);
	}
	SendSuccess(OnComplete, Data);
	return true;
}
