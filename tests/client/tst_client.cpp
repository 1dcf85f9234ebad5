// The client's state without a window: the buddy book, the conversation
// registry, the away and privacy rules, against a scripted server.
#include "client/awaystate.h"
#include "client/buddybook.h"
#include "client/clientsettings.h"
#include "client/conversations.h"
#include "client/privacystate.h"
#include "client/profilefetch.h"
#include "protocol/qeltocsock.h"
#include "scriptedserver.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestClient : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void conversationsOnePerPerson();
    void conversationsRooms();
    void awayAnswersEachPartnerOnce();
    void buddyBookLoads();
    void commandsNotSentChangeNothing();
    void blockKeepsStricterModes_data();
    void blockKeepsStricterModes();
    void settingsRoundTrip();
    void profileUrlResolved_data();
    void profileUrlResolved();
    void damagedSettingsGiveDefaults_data();
    void damagedSettingsGiveDefaults();

  private:
    bool signOn();
    ScriptedServer *server = nullptr;
    QelTOCSock *toc = nullptr;
};

void TestClient::init() {
    server = new ScriptedServer(this);
    toc = new QelTOCSock(this);
}

void TestClient::cleanup() {
    delete toc;
    delete server;
}

bool TestClient::signOn() {
    toc->Login(QStringLiteral("me"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"),
               server->port());
    if (!server->acceptSignOn() || !server->waitForLine(QStringLiteral("toc_init_done")))
        return false;
    server->clearReceived();
    return true;
}

void TestClient::conversationsOnePerPerson() {
    Conversations c;
    c.openIM(QStringLiteral("Pal One"), 3);
    QCOMPARE(c.imView(QStringLiteral("palone")), 3);
    QCOMPARE(c.imView(QStringLiteral("PAL ONE")), 3);
    c.openIM(QStringLiteral("palone"), 5); // the person moves to a new view
    QCOMPARE(c.imView(QStringLiteral("Pal One")), 5);
    QCOMPARE(c.openIMs(), 1);
    c.closeIM(3); // the old view no longer owns anything
    QCOMPARE(c.imView(QStringLiteral("Pal One")), 5);
    c.closeIM(5);
    QCOMPARE(c.imView(QStringLiteral("Pal One")), -1);
    QCOMPARE(c.openIMs(), 0);
    for (int i = 0; i < Conversations::kMaxOpenIMs; ++i)
        c.openIM(QString::number(i), i + 1);
    QVERIFY(c.imsFull());
    c.clear();
    QVERIFY(!c.imsFull());
}

void TestClient::conversationsRooms() {
    Conversations c;
    c.openRoom(0, 1); // id 0 is a room like any other
    c.openRoom(7, 2);
    QCOMPARE(c.roomView(0), 1);
    QCOMPARE(c.roomView(7), 2);
    c.closeRoom(1);
    QCOMPARE(c.roomView(0), -1); // a left view matches no id
    QCOMPARE(c.openRooms(), 1);
}

void TestClient::awayAnswersEachPartnerOnce() {
    AwayState a;
    a.start(QStringLiteral("out"));
    QVERIFY(a.firstAnswer(QStringLiteral("Pal One")));
    QVERIFY(!a.firstAnswer(QStringLiteral("palone")));
    QVERIFY(a.firstWarning(QStringLiteral("palone")));
    a.hold(QStringLiteral("x"));
    a.hold(QStringLiteral("x"));
    QCOMPARE(a.countIM(), 1);
    QCOMPARE(a.end(), QStringList{QStringLiteral("x")});
    QVERIFY(!a.isAway());
    a.start(QStringLiteral("again")); // a new period answers everyone again
    QCOMPARE(a.count(), 0);
    QVERIFY(a.firstAnswer(QStringLiteral("Pal One")));
}

void TestClient::buddyBookLoads() {
    BuddyBook book(toc);
    book.load({QStringLiteral("[group]Co Workers"), QStringLiteral("Jane Doe"),
               QStringLiteral("[group]Friends"), QStringLiteral("jane doe")});
    QCOMPARE(book.groups, (QStringList{"Co Workers", "Friends"}));
    QCOMPARE(book.groupsOf(QStringLiteral("JaneDoe")), (QStringList{"Co Workers", "Friends"}));
    QVERIFY(book.isGroup(QStringLiteral("coworkers")));
    QVERIFY(!book.isGroup(QStringLiteral("janedoe")));
    book.load({QStringLiteral("[group]Friends"), QStringLiteral("bob")}); // rebuilt, not added to
    QCOMPARE(book.buddies.entries(), QStringList{"Friends:bob"});
    // The group test follows the list however it changes: reloaded,
    // appended to, or replaced as a whole.
    QVERIFY(!book.isGroup(QStringLiteral("Co Workers")) && book.isGroup(QStringLiteral("friends")));
    book.groups.append(QStringLiteral("Late Comers"));
    QVERIFY(book.isGroup(QStringLiteral("latecomers")));
    book.groups = QStringList{QStringLiteral("Other")};
    QVERIFY(!book.isGroup(QStringLiteral("friends")) && book.isGroup(QStringLiteral("other")));
}

void TestClient::commandsNotSentChangeNothing() {
    // Offline: every command is refused and nothing changes or is announced.
    BuddyBook book(toc);
    PrivacyState privacy(toc);
    QSignalSpy bookSignals(&book, &BuddyBook::groupRemoved);
    QSignalSpy groupSignals(&book, &BuddyBook::groupAdded);
    QSignalSpy modeSignals(&privacy, &PrivacyState::modeChanged);
    QVERIFY(!book.addGroup(QStringLiteral("G")));
    QVERIFY(!book.addBuddy(QStringLiteral("G"), QStringLiteral("pal")));
    QVERIFY(!book.removeBuddy(QStringLiteral("G"), QStringLiteral("pal")));
    QVERIFY(!book.removeGroup(QStringLiteral("G")));
    QVERIFY(!privacy.block(QStringLiteral("pest")));
    QVERIFY(!privacy.allow(QStringLiteral("pal")));
    QVERIFY(!privacy.setMode(PrivacyState::BlockAll));
    QVERIFY(book.groups.isEmpty());
    QCOMPARE(book.buddies.count(), 0);
    QVERIFY(privacy.blocked().isEmpty() && privacy.allowed().isEmpty());
    QCOMPARE(privacy.mode(), qint16(PrivacyState::AllowAll));
    QCOMPARE(bookSignals.count() + groupSignals.count() + modeSignals.count(), 0);

    // Signed on, the same calls are sent and recorded.
    QVERIFY(signOn());
    QVERIFY(book.addGroup(QStringLiteral("G")));
    QVERIFY(book.addBuddy(QStringLiteral("G"), QStringLiteral("pal")));
    QCOMPARE(book.groupsOf(QStringLiteral("pal")), QStringList{"G"});
    QCOMPARE(groupSignals.count(), 1);
    QVERIFY(server->waitForLines(2));
}

void TestClient::blockKeepsStricterModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("lines");
    const QString deny = QStringLiteral("toc2_add_deny \"pest\"");
    QTest::newRow("Allow All becomes Block List")
        << 1 << QStringList{deny, QStringLiteral("toc2_set_pdmode 4")};
    QTest::newRow("Block All stays") << 2 << QStringList{deny};
    QTest::newRow("Allow List stays") << 3 << QStringList{deny};
    QTest::newRow("Block List stays") << 4 << QStringList{deny};
    QTest::newRow("Buddy List stays") << 5 << QStringList{deny};
}

void TestClient::blockKeepsStricterModes() {
    QFETCH(int, mode);
    QFETCH(QStringList, lines);
    PrivacyState privacy(toc);
    QVERIFY(signOn());
    privacy.load({}, {}, qint16(mode)); // the mode the server keeps; nothing sent
    QVERIFY(privacy.block(QStringLiteral("pest")));
    QVERIFY(server->waitForLines(int(lines.size())));
    QTest::qWait(20);
    QCOMPARE(server->lines(), lines);
    QCOMPARE(privacy.mode(), qint16(mode == 1 ? 4 : mode));
    QCOMPARE(privacy.blocked(), QStringList{"pest"});
}

void TestClient::profileUrlResolved_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("page"); // empty: nothing is fetched
    QTest::newRow("relative to the TOC host and port")
        << "info?cookie=1&from=me&user=pal"
        << "http://toc.example:9898/info?cookie=1&from=me&user=pal";
    QTest::newRow("absolute at the TOC host and port") << "https://toc.example:9898/p?u=x"
                                                       << "https://toc.example:9898/p?u=x";
    QTest::newRow("absolute elsewhere") << "https://example.org/p?u=x"
                                        << "";
    QTest::newRow("elsewhere without a scheme") << "//example.org:9898/p"
                                                << "";
    QTest::newRow("the server's name as a user name") << "http://toc.example:9898@example.org/"
                                                      << "";
    QTest::newRow("rooted path") << "/profile/pal"
                                 << "http://toc.example:9898/profile/pal";
    QTest::newRow("no file from the disk") << "file:///etc/passwd"
                                           << "";
    QTest::newRow("no other scheme") << "javascript:alert(1)"
                                     << "";
    QTest::newRow("no host to go to") << "http:///x"
                                      << "";
}

void TestClient::profileUrlResolved() {
    QFETCH(QString, given);
    QFETCH(QString, page);
    const QUrl url = ProfileFetch::resolve(given, QStringLiteral("toc.example"), 9898);
    QCOMPARE(url.isValid() ? url.toString() : QString(), page);
}

void TestClient::settingsRoundTrip() {
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("deep/vorkle.conf"));
    // Aliases in their old form: read once where it reads one way only.
    QSettings(path, QSettings::IniFormat)
        .setValue("aliases/me", QStringList{"bob\tBobby", "x\ty\tz"});
    {
        ClientSettings s(path); // nothing remembered but the old aliases
        QVERIFY(!s.lastSignOn() && !s.format() && !s.awayMessages() && !s.schemeColor());
        QVERIFY(s.notifyOnNewIMs());
        QVERIFY(s.keepHistory());
        s.setLastSignOn({QStringLiteral("Pal One"), QStringLiteral("toc.example"), 9898});
        s.setFormat({QStringLiteral("Courier"), QStringLiteral("#FF0000"),
                     QStringLiteral("#ffff00"), true, false, true, false});
        s.setAwayMessages({QStringLiteral("lunch"), QStringLiteral("a=b;c, \"d\"")});
        s.setSchemeColor(QStringLiteral("#010203"));
        s.setNotifyOnNewIMs(false);
        s.setKeepHistory(false);
        for (const char *name : {"tab\tname", "tab", "sl/ash", "gone"})
            s.setAlias("me", name, QString(name).toUpper());
        s.setAlias("me", "gone", QString());
    }
    ClientSettings s(path);
    const QHash<QString, QString> aliases{
        {"bob", "Bobby"}, {"tab\tname", "TAB\tNAME"}, {"tab", "TAB"}, {"sl/ash", "SL/ASH"}};
    QCOMPARE(s.aliases("me"), aliases);
    QCOMPARE(ClientSettings(path).aliases("me"), aliases);
    QCOMPARE(s.lastSignOn()->screenName, QStringLiteral("Pal One"));
    QCOMPARE(s.lastSignOn()->port, 9898);
    QCOMPARE(s.format()->fontFace, QStringLiteral("Courier"));
    QCOMPARE(s.format()->back, QStringLiteral("#ffff00"));
    QVERIFY(s.format()->bold && s.format()->underline && !s.format()->italic);
    QCOMPARE(*s.awayMessages(), (QStringList{"lunch", "a=b;c, \"d\""}));
    QCOMPARE(*s.schemeColor(), QStringLiteral("#010203"));
    QVERIFY(!s.notifyOnNewIMs());
    QVERIFY(!s.keepHistory());
}

void TestClient::damagedSettingsGiveDefaults_data() {
    QTest::addColumn<QByteArray>("content"); // empty: a folder stands in its place
    QTest::newRow("a folder in its place") << QByteArray();
    QTest::newRow("binary garbage")
        << QByteArray("[signon]\n\xff\x00=\x01\nport=\xfe\x00\xff\n", 23);
    QTest::newRow("wrong types") << QByteArray("[signon]\nscreenname=x\nserver=h\nport=http\n"
                                               "[format]\nfont=Arial\ntext=red\nback=#12\n"
                                               "[window]\nscheme=1e9\nposition=nowhere\n");
    QTest::newRow("port out of range")
        << QByteArray("[signon]\nscreenname=x\nserver=h\nport=70000\n");
}

void TestClient::damagedSettingsGiveDefaults() {
    QFETCH(QByteArray, content);
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("vorkle.conf"));
    if (content.isEmpty()) {
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("vorkle.conf")));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^vorkle: ")));
    ClientSettings s(path);
    QVERIFY(!s.lastSignOn() && !s.format() && !s.schemeColor() && !s.windowPosition());
    // Still usable, and the damaged file was not deleted.
    s.setSchemeColor(QStringLiteral("#0000ff"));
    QCOMPARE(*ClientSettings(path).schemeColor(), QStringLiteral("#0000ff"));
    QVERIFY(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() >=
            (content.isEmpty() ? 2 : 1));
}

QTEST_GUILESS_MAIN(TestClient)
#include "tst_client.moc"
