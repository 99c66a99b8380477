/*
 * Turns a plan's title, description, body and to-dos into the texts a saved plan needs. The slug
 * from Slugify is an input to MakeFileName, BuildMarkdown and BuildPlanReadyEvent, none of which
 * derives it again. The functions share no state and do not call each other, so the caller has to
 * pass the same slug to each for the file name, front matter and event to agree.
 */
#include "Agent/OrlixAIPlanFile.h"

#include "Dom/JsonValue.h"

FString FOrlixAIPlanFile::Slugify(const FString& Title)
{
	FString Slug;
	// A separator is only noted here and written before the next kept character, so runs collapse
	// and neither end gets one: " Fix: (v2) plan!" gives "fix_v2_plan".
	bool bSeparatorPending = false;
	for (const TCHAR Character : Title)
	{
		const bool bUpper = Character >= TCHAR('A') && Character <= TCHAR('Z');
		const bool bKept = bUpper || (Character >= TCHAR('a') && Character <= TCHAR('z')) || (Character >= TCHAR('0') && Character <= TCHAR('9'));
		if (!bKept)
		{
			bSeparatorPending = true;
			continue;
		}
		if (bSeparatorPending && !Slug.IsEmpty())
		{
			Slug.AppendChar(TCHAR('_'));
		}
		Slug.AppendChar(bUpper ? static_cast<TCHAR>(Character - TCHAR('A') + TCHAR('a')) : Character);
		bSeparatorPending = false;
	}
	return Slug.IsEmpty() ? FString(TEXT("plan")) : Slug;
}

FString FOrlixAIPlanFile::MakeFileName(const FString& Slug, const FString& Hash)
{
	return FString::Printf(TEXT("%s_%s.plan.md"), *Slug, *Hash);
}

FString FOrlixAIPlanFile::BuildMarkdown(const FString& Title, const FString& Description, const FString& Body, const TArray<TSharedPtr<FJsonValue>>& Todos,
	const FString& Slug, const FString& Created)
{
	TArray<FString> Lines;
	Lines.Add(TEXT("---"));
	Lines.Add(FString::Printf(TEXT("title: %s"), *Title));
	Lines.Add(FString::Printf(TEXT("slug: %s"), *Slug));
	Lines.Add(FString::Printf(TEXT("created: %s"), *Created));
	Lines.Add(TEXT("---"));
	Lines.Add(FString());
	Lines.Add(FString::Printf(TEXT("# %s"), *Title));
	if (!Description.IsEmpty())
	{
		Lines.Add(FString());
		Lines.Add(Description);
	}
	if (!Todos.IsEmpty())
	{
		Lines.Add(FString());
		Lines.Add(TEXT("## To-dos"));
		for (const TSharedPtr<FJsonValue>& Item : Todos)
		{
			const TSharedPtr<FJsonObject>* ItemObject = nullptr;
			FString Content;
			// The type test comes first because TryGetStringField alone would also accept a number
			// as text.
			if (!Item.IsValid() || !Item->TryGetObject(ItemObject) || !(*ItemObject)->HasTypedField<EJson::String>(TEXT("content"))
				|| !(*ItemObject)->TryGetStringField(TEXT("content"), Content))
			{
				continue;
			}
			FString Status;
			(*ItemObject)->TryGetStringField(TEXT("status"), Status);
			// Any status but "completed", a missing one included, leaves the box unticked.
			Lines.Add((Status.Equals(TEXT("completed"), ESearchCase::IgnoreCase) ? TEXT("- [x] ") : TEXT("- [ ] ")) + Content);
		}
	}
	Lines.Add(FString());
	Lines.Add(TEXT("## Plan"));
	Lines.Add(Body);
	return FString::Join(Lines, TEXT("\n"));
}

TSharedPtr<FJsonObject> FOrlixAIPlanFile::BuildPlanReadyEvent(const FString& Title, const FString& Description, const FString& Body,
	const TArray<TSharedPtr<FJsonValue>>& Todos, const FString& FilePath, const FString& Slug)
{
	TSharedPtr<FJsonObject> Event = MakeShared<FJsonObject>();
	Event->SetStringField(TEXT("type"), TEXT("plan_ready"));
	Event->SetStringField(TEXT("plan"), Body);
	Event->SetStringField(TEXT("title"), Title);
	Event->SetStringField(TEXT("description"), Description);
	Event->SetStringField(TEXT("file_path"), FilePath);
	Event->SetStringField(TEXT("slug"), Slug);
	// The event carries the array as it came, including items the Markdown checklist leaves out.
	Event->SetArrayField(TEXT("todos"), Todos);
	return Event;
}
