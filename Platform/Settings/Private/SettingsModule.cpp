#include "ISettingsModule.h"

#include "Engine/DeveloperSettings.h"
#include "Modules/ModuleManager.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/UObjectHash.h"

namespace
{
	class FSettingsSection final : public ISettingsSection
	{
	public:
		FSettingsSection(const TSharedRef<ISettingsCategory>& InCategory, const FName& InName, const FText& InDisplayName, const FText& InDescription,
			const TWeakObjectPtr<UObject>& InObject)
			: Category(InCategory), Name(InName), DisplayName(InDisplayName), Description(InDescription), Object(InObject)
		{
		}

		const FName& GetName() const override { return Name; }
		FText GetDisplayName() const override { return DisplayName; }
		FText GetDescription() const override { return Description; }
		TWeakPtr<ISettingsCategory> GetCategory() override { return Category; }
		TWeakObjectPtr<UObject> GetSettingsObject() const override { return Object; }

	private:
		TWeakPtr<ISettingsCategory> Category;
		FName Name;
		FText DisplayName;
		FText Description;
		TWeakObjectPtr<UObject> Object;
	};

	class FSettingsCategory final : public ISettingsCategory, public TSharedFromThis<FSettingsCategory>
	{
	public:
		explicit FSettingsCategory(const FName& InName) : Name(InName) {}

		const FName& GetName() const override { return Name; }

		ISettingsSectionPtr GetSection(const FName& SectionName, bool) const override
		{
			const ISettingsSectionRef* Found = Sections.FindByPredicate([&SectionName](const ISettingsSectionRef& Section) { return Section->GetName() == SectionName; });
			return Found ? ISettingsSectionPtr(*Found) : nullptr;
		}

		int32 GetSections(TArray<ISettingsSectionPtr>& OutSections, bool) const override
		{
			OutSections.Reset();
			for (const ISettingsSectionRef& Section : Sections)
			{
				OutSections.Add(Section);
			}
			return OutSections.Num();
		}

		/** Adds the section, replacing one of the same name. */
		ISettingsSectionRef AddSection(const FName& SectionName, const FText& DisplayName, const FText& Description, const TWeakObjectPtr<UObject>& Object)
		{
			RemoveSection(SectionName);
			const ISettingsSectionRef Section = MakeShared<FSettingsSection>(AsShared(), SectionName, DisplayName, Description, Object);
			Sections.Add(Section);
			return Section;
		}

		void RemoveSection(const FName& SectionName)
		{
			Sections.RemoveAll([&SectionName](const ISettingsSectionRef& Section) { return Section->GetName() == SectionName; });
		}

	private:
		FName Name;
		TArray<ISettingsSectionRef> Sections;
	};

	class FSettingsContainer final : public ISettingsContainer
	{
	public:
		explicit FSettingsContainer(const FName& InName) : Name(InName) {}

		const FName& GetName() const override { return Name; }

		ISettingsCategoryPtr GetCategory(const FName& CategoryName) const override
		{
			const TSharedRef<FSettingsCategory>* Found = Categories.FindByPredicate([&CategoryName](const TSharedRef<FSettingsCategory>& Category) { return Category->GetName() == CategoryName; });
			return Found ? ISettingsCategoryPtr(*Found) : nullptr;
		}

		int32 GetCategories(TArray<ISettingsCategoryPtr>& OutCategories) const override
		{
			OutCategories.Reset();
			for (const TSharedRef<FSettingsCategory>& Category : Categories)
			{
				OutCategories.Add(Category);
			}
			return OutCategories.Num();
		}

		TSharedRef<FSettingsCategory> FindOrAddCategory(const FName& CategoryName)
		{
			for (const TSharedRef<FSettingsCategory>& Category : Categories)
			{
				if (Category->GetName() == CategoryName)
				{
					return Category;
				}
			}
			return Categories.Add_GetRef(MakeShared<FSettingsCategory>(CategoryName));
		}

	private:
		FName Name;
		TArray<TSharedRef<FSettingsCategory>> Categories;
	};

	class FSettingsModule final : public ISettingsModule
	{
	public:
		ISettingsSectionPtr RegisterSettings(const FName& ContainerName, const FName& CategoryName, const FName& SectionName, const FText& DisplayName,
			const FText& Description, const TWeakObjectPtr<UObject>& SettingsObject) override
		{
			return FindOrAddContainer(ContainerName)->FindOrAddCategory(CategoryName)->AddSection(SectionName, DisplayName, Description, SettingsObject);
		}

		void UnregisterSettings(const FName& ContainerName, const FName& CategoryName, const FName& SectionName) override
		{
			if (const ISettingsContainerPtr Container = GetContainer(ContainerName))
			{
				if (const ISettingsCategoryPtr Category = Container->GetCategory(CategoryName))
				{
					StaticCastSharedPtr<FSettingsCategory>(Category)->RemoveSection(SectionName);
				}
			}
		}

		ISettingsContainerPtr GetContainer(const FName& ContainerName) override
		{
			RegisterDeveloperSettingsPages();
			const TSharedRef<FSettingsContainer>* Found = Containers.FindByPredicate([&ContainerName](const TSharedRef<FSettingsContainer>& Container) { return Container->GetName() == ContainerName; });
			return Found ? ISettingsContainerPtr(*Found) : nullptr;
		}

		void GetContainerNames(TArray<FName>& OutNames) const override
		{
			const_cast<FSettingsModule*>(this)->RegisterDeveloperSettingsPages();
			OutNames.Reset();
			for (const TSharedRef<FSettingsContainer>& Container : Containers)
			{
				OutNames.Add(Container->GetName());
			}
		}

	private:
		TSharedRef<FSettingsContainer> FindOrAddContainer(const FName& ContainerName)
		{
			for (const TSharedRef<FSettingsContainer>& Container : Containers)
			{
				if (Container->GetName() == ContainerName)
				{
					return Container;
				}
			}
			return Containers.Add_GetRef(MakeShared<FSettingsContainer>(ContainerName));
		}

		/**
		 * Every non-abstract UDeveloperSettings class gets its page once, as its default object describes it; classes
		 * of modules loaded after this one are found at the next look-up.
		 */
		void RegisterDeveloperSettingsPages()
		{
			TArray<UClass*> Classes;
			GetDerivedClasses(UDeveloperSettings::StaticClass(), Classes);
			for (UClass* Class : Classes)
			{
				if (Class->HasAnyClassFlags(CLASS_Abstract) || RegisteredClasses.Contains(Class))
				{
					continue;
				}
				RegisteredClasses.Add(Class);
				const UDeveloperSettings* Settings = CastChecked<UDeveloperSettings>(Class->GetDefaultObject());
				RegisterSettings(Settings->GetContainerName(), Settings->GetCategoryName(), Settings->GetSectionName(), Settings->GetSectionText(), FText(),
					const_cast<UDeveloperSettings*>(Settings));
			}
		}

		TArray<TSharedRef<FSettingsContainer>> Containers;
		TSet<const UClass*> RegisteredClasses;
	};
}

IMPLEMENT_MODULE(FSettingsModule, Settings)
