#include "platform/qt_preference_store.h"

#include "core/json.h"
#include "core/log.h"

#include <QIODevice>

#include <algorithm>

namespace tavrel {

namespace {

bool readJson(QIODevice& device, QSettings::SettingsMap& map) {
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty()) {
        return true;
    }
    const Json doc =
        Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        qCWarning(lcTavrel) << "The preference file is not a JSON object; starting empty";
        return false;
    }
    for (const auto& [key, v] : doc.items()) {
        const QString k = QString::fromStdString(key);
        if (v.is_boolean()) {
            map.insert(k, v.get<bool>());
        } else if (v.is_number_integer()) {
            map.insert(k, QVariant(qint64(v.get<std::int64_t>())));
        } else if (v.is_number_float()) {
            map.insert(k, v.get<double>());
        } else if (v.is_string()) {
            map.insert(k, QString::fromStdString(v.get<std::string>()));
        } else if (v.is_array() &&
                   std::all_of(v.begin(), v.end(), [](const Json& i) { return i.is_string(); })) {
            QStringList texts;
            for (const auto& item : v) {
                texts << QString::fromStdString(item.get<std::string>());
            }
            map.insert(k, texts);
        } else {
            // Anything else is kept as its JSON text in bytes, which no typed read accepts.
            map.insert(k, QByteArray::fromStdString(v.dump()));
        }
    }
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
    Json doc = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        const std::string key = it.key().toStdString();
        const QVariant& v = it.value();
        switch (v.typeId()) {
        case QMetaType::Bool:
            doc[key] = v.toBool();
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            doc[key] = std::int64_t(v.toLongLong());
            break;
        case QMetaType::Double:
            doc[key] = v.toDouble();
            break;
        case QMetaType::QStringList: {
            Json list = Json::array();
            for (const QString& s : v.toStringList()) {
                list.push_back(s.toStdString());
            }
            doc[key] = list;
            break;
        }
        default:
            doc[key] = v.toString().toStdString();
            break;
        }
    }
    const std::string text = doc.dump(2);
    return device.write(text.data(), qint64(text.size())) == qint64(text.size());
}

QSettings::Format jsonFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

} // namespace

QtPreferenceStore::QtPreferenceStore()
    : m_settings(std::make_unique<QSettings>(jsonFormat(), QSettings::UserScope,
                                             QStringLiteral("Tavrel"), QStringLiteral("Tavrel"))) {}

QtPreferenceStore::QtPreferenceStore(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, jsonFormat())) {}

QVariant QtPreferenceStore::value(const QString& key) const {
    return m_settings->value(key);
}

void QtPreferenceStore::setValue(const QString& key, const QVariant& value) {
    m_settings->setValue(key, value);
}

void QtPreferenceStore::remove(const QString& key) {
    m_settings->remove(key);
}

bool QtPreferenceStore::sync(QString* error) {
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        if (error) {
            *error = m_settings->status() == QSettings::AccessError
                         ? QStringLiteral("The preference file cannot be written")
                         : QStringLiteral("The preference file is not valid");
        }
        return false;
    }
    return true;
}

} // namespace tavrel
