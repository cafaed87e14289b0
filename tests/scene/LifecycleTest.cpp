// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Scene.h"
#include "tests/support/RecordingComponent.h"
#include "tests/support/SceneFixture.h"

using engine::Node;
using testing_support::RecordingComponent;
using testing_support::SceneFixture;

namespace {
// Keeps the lines that start with prefix, in journal order. rfind with position 0 can match only
// at the very start, so it serves as a starts-with test. Callers include the dot, as in "A.", so
// that a longer name beginning with the same letter is not picked up.
std::vector<std::string> Only(const std::vector<std::string>& journal, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : journal) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}
// Gives the position of the first match, or -1 when the line was never written. Order checks on a
// journal of several frames therefore compare first occurrences.
int IndexOf(const std::vector<std::string>& journal, const std::string& line) {
    const auto it = std::find(journal.begin(), journal.end(), line);
    return it == journal.end() ? -1 : static_cast<int>(it - journal.begin());
}
}  // namespace

TEST(Lifecycle, CreateThenStartThenUpdateThenLateUpdateForSceneContent) {
    std::vector<std::string> journal;
    SceneFixture scene([&](engine::Scene& s) {
        Node& a = s.CreateNode("A");
        a.AddComponent<RecordingComponent>(journal, "A");
        Node& b = s.CreateNode("B");
        b.AddComponent<RecordingComponent>(journal, "B");
    });
    // Scene content is created only once the whole scene exists, in creation order.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable"}));
    // Two frames add one OnStart, ahead of the first update, and then two pairs of update and late
    // update.
    scene.Step(2);
    EXPECT_EQ(Only(journal, "A."),
              (std::vector<std::string>{"A.OnCreate", "A.OnEnable", "A.OnStart", "A.OnUpdate",
                                        "A.OnLateUpdate", "A.OnUpdate", "A.OnLateUpdate"}));
    // Late update runs after every update of the frame.
    EXPECT_LT(IndexOf(journal, "B.OnUpdate"), IndexOf(journal, "A.OnLateUpdate"));
    for (auto* c : scene.GetScene().FindAll<RecordingComponent>()) EXPECT_TRUE(c->violations.empty());
}

// Covers two ways of being off with one journal: an enabled component under an inactive parent,
// and a disabled component on an active node. Neither may receive even OnCreate.
TEST(Lifecycle, NoHooksRunOnInactiveNodesOrDisabledComponents) {
    std::vector<std::string> journal;
    RecordingComponent* disabled = nullptr;
    RecordingComponent* inactiveChild = nullptr;
    SceneFixture scene([&](engine::Scene& s) {
        Node& parent = s.CreateNode("Parent");
        parent.SetActive(false);
        Node& child = s.CreateNode("Child", &parent);
        inactiveChild = &child.AddComponent<RecordingComponent>(journal, "Child");
        Node& other = s.CreateNode("Other");
        disabled = &other.AddComponent<RecordingComponent>(journal, "Off");
        // Switching it off after AddComponent is still early enough, because creation hooks wait
        // until this builder has returned.
        disabled->SetEnabled(false);
    });
    scene.Step(3);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // journal.
    EXPECT_TRUE(journal.empty()) << journal.front();

    // Activating the parent brings the child to life: created, enabled, then started on the next frame.
    scene.Find("/Parent")->SetActive(true);
    // Both hooks ran inside SetActive itself, as no frame has been stepped since. The disabled
    // component still adds nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"Child.OnCreate", "Child.OnEnable"}));
    scene.Step(1);
    EXPECT_EQ(inactiveChild->starts, 1);
    EXPECT_EQ(inactiveChild->updates, 1);

    scene.Find("/Parent")->SetActive(false);
    scene.Step(2);
    // Still 1 after two more frames, and the last journal line is the OnDisable, so nothing ran
    // once the parent was switched off.
    EXPECT_EQ(inactiveChild->updates, 1);
    EXPECT_EQ(journal.back(), "Child.OnDisable");

    // Re-enabling does not start again.
    scene.Find("/Parent")->SetActive(true);
    scene.Step(1);
    EXPECT_EQ(inactiveChild->starts, 1);
    EXPECT_EQ(inactiveChild->updates, 2);
    EXPECT_TRUE(inactiveChild->violations.empty());
    // Seven frames have passed by now (3 + 1 + 2 + 1) without one update of the disabled
    // component.
    EXPECT_EQ(disabled->updates, 0);
}

TEST(Lifecycle, ComponentAddedDuringAFrameStartsOnTheNextOne) {
    std::vector<std::string> journal;
    struct Spawner : engine::Component {
        std::vector<std::string>* journal = nullptr;
        RecordingComponent* spawned = nullptr;
        void OnUpdate() override {
            // The check on spawned limits this to one component, although OnUpdate runs again in
            // the second frame.
            if (!spawned) spawned = &GetNode().AddComponent<RecordingComponent>(*journal, "New");
        }
    };
    SceneFixture scene(
        [&](engine::Scene& s) { s.CreateNode("S").AddComponent<Spawner>().journal = &journal; });
    scene.Step(1);
    // Creating and enabling happen at once, within the spawner's update, but the new component
    // gets no start, update or late update in that frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"New.OnCreate", "New.OnEnable"}));
    scene.Step(1);
    // Index 2 follows the create and enable lines. at() throws if the journal is shorter, which
    // fails the test instead of reading past the end.
    EXPECT_EQ(Only(journal, "New.").at(2), "New.OnStart");
    EXPECT_EQ(scene.Find<Spawner>("/S")->spawned->updates, 1);
}

TEST(Lifecycle, DestroyWaitsForTheEndOfTheFrame) {
    std::vector<std::string> journal;
    struct Destroyer : engine::Component {
        engine::Ref<Node> target;
        // Set when, straight after Destroy, the path lookup no longer finds the node while the
        // handle still resolves to it.
        bool sawTargetAfterDestroy = false;
        void OnUpdate() override {
            // Using an empty Ref throws, so the target has to be tested before it is dereferenced.
            if (!target) return;
            target->Destroy();
            // Still there for the rest of this frame.
            sawTargetAfterDestroy = GetScene().Find("/Victim") == nullptr && target.Get() != nullptr;
        }
    };
    SceneFixture scene([&](engine::Scene& s) {
        Node& victim = s.CreateNode("Victim");
        victim.AddComponent<RecordingComponent>(journal, "V");
        s.CreateNode("Child", &victim).AddComponent<RecordingComponent>(journal, "VC");
        s.CreateNode("D").AddComponent<Destroyer>().target = &victim;
    });
    // These handles are taken before the step so that they can be asked afterwards whether their
    // targets still exist; a raw pointer would dangle.
    engine::Ref<Node> victim = scene.Find("/Victim");
    engine::Ref<RecordingComponent> recorder = scene.Find<RecordingComponent>("/Victim");
    scene.Step(1);
    EXPECT_TRUE(scene.Find<Destroyer>("/D")->sawTargetAfterDestroy);
    EXPECT_FALSE(victim);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(recorder.Get(), nullptr);
    EXPECT_EQ(scene.Find("/Victim"), nullptr);
    EXPECT_NE(IndexOf(journal, "V.OnDestroy"), -1);
    // Destroy was called only on the parent, yet the child's component gets its OnDestroy as well.
    EXPECT_NE(IndexOf(journal, "VC.OnDestroy"), -1);
    EXPECT_LT(IndexOf(journal, "V.OnDisable"), IndexOf(journal, "V.OnDestroy"));
}

TEST(Lifecycle, FindAllListsActiveComponentsInCreationOrder) {
    SceneFixture scene([](engine::Scene& s) {
        std::vector<std::string> unused;
        struct Marker : engine::Component {};
        s.CreateNode("First").AddComponent<Marker>();
        Node& hidden = s.CreateNode("Hidden");
        hidden.AddComponent<Marker>();
        hidden.SetActive(false);
        Node& parent = s.CreateNode("Parent");
        s.CreateNode("Late", &parent);
        s.CreateNode("Second").AddComponent<Marker>();
        // The node Late is older than Second, but its component is added after Second's. The
        // expected list puts it last, so the order is that of the components, not of their nodes.
        parent.FindChild("Late")->AddComponent<Marker>();
    });
    std::vector<std::string> paths;
    // Asking for the base type matches every kind of component. The one on Hidden is left out
    // because its node is inactive.
    for (auto* c : scene.GetScene().FindAll<engine::Component>()) paths.push_back(c->GetNode().Path());
    EXPECT_EQ(paths, (std::vector<std::string>{"/First", "/Second", "/Parent/Late"}));
}

TEST(Lifecycle, GetComponentLooksOnTheNodeItsChildrenAndItsParents) {
    struct Part : engine::Component {};
    struct Body : engine::Component {};
    SceneFixture scene([](engine::Scene& s) {
        Node& root = s.CreateNode("Root");
        root.AddComponent<Body>();
        Node& arm = s.CreateNode("Arm", &root);
        Node& hand = s.CreateNode("Hand", &arm);
        hand.AddComponent<Part>();
        Node& off = s.CreateNode("Off", &root);
        off.AddComponent<Part>();
        off.SetActive(false);
    });
    Node* root = scene.Find("/Root");
    Node* hand = scene.Find("/Root/Arm/Hand");
    EXPECT_EQ(root->GetComponent<Part>(), nullptr);
    // The search goes down more than one level: Arm has no Part, so the one found is on Hand.
    EXPECT_EQ(root->GetComponentInChildren<Part>(), hand->GetComponent<Part>());
    EXPECT_EQ(root->GetComponentsInChildren<Part>().size(), 1u);
    // Passing true also counts the Part on the inactive node Off, giving 2 instead of 1.
    EXPECT_EQ(root->GetComponentsInChildren<Part>(true).size(), 2u);
    // Climbs from Hand past Arm, which has no Body, up to Root.
    EXPECT_EQ(hand->GetComponentInParent<Body>(), root->GetComponent<Body>());
}

namespace {
// Turns input into state that others apply in their own late update, so it asks to go first.
class InputReader final : public RecordingComponent {
public:
    InputReader(std::vector<std::string>& journal, std::string name)
        : RecordingComponent(journal, std::move(name)) {
        // Called in the constructor, so the request is in place before any hook of this component
        // can run.
        LateUpdateFirst();
    }
};
}  // namespace

TEST(Lifecycle, ALateUpdateFirstComponentRunsBeforeEveryOtherLateUpdateUntilItIsDestroyed) {
    std::vector<std::string> journal;
    InputReader* reader = nullptr;
    SceneFixture scene([&](engine::Scene& s) {
        s.CreateNode("A").AddComponent<RecordingComponent>(journal, "A");
        // Created between A and B, so that plain creation order would put its late update second
        // rather than first.
        reader = &s.CreateNode("Reader").AddComponent<InputReader>(journal, "Reader");
        s.CreateNode("B").AddComponent<RecordingComponent>(journal, "B");
    });
    scene.Step();
    std::vector<std::string> late;
    for (const auto& line : journal) {
        // Both searches are needed, since "OnLateUpdate" does not contain the text "OnUpdate".
        if (line.find("OnLateUpdate") != std::string::npos || line.find("OnUpdate") != std::string::npos) {
            late.push_back(line);
        }
    }
    // Updates keep creation order; the reader's late update comes first, after every update.
    EXPECT_EQ(late, (std::vector<std::string>{"A.OnUpdate", "Reader.OnUpdate", "B.OnUpdate",
                                              "Reader.OnLateUpdate", "A.OnLateUpdate", "B.OnLateUpdate"}));
    // The node goes at the end of the next step. The journal is cleared only after that step, so
    // the last frame is recorded entirely without the reader.
    reader->GetNode().Destroy();
    scene.Step();
    journal.clear();
    scene.Step();
    EXPECT_EQ(Only(journal, "Reader."), std::vector<std::string>{});
    EXPECT_EQ(Only(journal, "A.OnLateUpdate").size(), 1u);
}
