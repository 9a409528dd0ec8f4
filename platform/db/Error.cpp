// Error numbers and their Portuguese texts.
#include "db/Error.h"

namespace dao {

// The texts are templates: Error::make fills in %1, while a caller that comes here directly gets
// the marker as it stands. No text holds more than one kind of marker, since make has a single
// argument to give. A number added to ErrorNumber needs its case here too, or its errors carry no
// text.
QString standardDescription(int number)
{
    switch (number) {
    case ErrObjectNotSet: return QStringLiteral("Variável de objeto ou variável do bloco With não definida");
    case ErrInvalidUseOfNull: return QStringLiteral("Uso inválido de Null");
    case ErrInvalidArgument: return QStringLiteral("Argumento inválido.");
    case ErrTableExists: return QStringLiteral("A tabela '%1' já existe.");
    case ErrNoCurrentIndex: return QStringLiteral("Operação inválida sem um índice atual.");
    case ErrUpdateWithoutEdit: return QStringLiteral("Update ou CancelUpdate sem AddNew ou Edit.");
    case ErrNoCurrentRecord: return QStringLiteral("Nenhum registro atual.");
    case ErrDuplicateKey:
        return QStringLiteral("As alterações solicitadas na tabela não foram bem-sucedidas porque "
                              "criariam valores duplicados no índice, chave primária ou relacionamento.");
    // The name is not always a database: when the Jet reader program cannot be found, launch
    // raises this with that program's path.
    case ErrFileNotFound: return QStringLiteral("Não foi possível encontrar o arquivo '%1'.");
    case ErrDiskIO: return QStringLiteral("Erro de disco ao ler ou gravar o arquivo '%1'.");
    case ErrNullKey: return QStringLiteral("O índice ou a chave primária não pode conter um valor Null.");
    case ErrLocked:
        return QStringLiteral("O banco de dados '%1' está bloqueado no momento por outro usuário; a operação não "
                              "foi feita.");
    case ErrDiskFull: return QStringLiteral("Não há espaço suficiente no disco.");
    case ErrReadOnly:
        return QStringLiteral("Não é possível atualizar. O banco de dados ou o objeto é somente leitura.");
    case ErrInvalidPath:
        return QStringLiteral("'%1' não é um caminho válido. Verifique se o nome do caminho está "
                              "digitado corretamente.");
    case ErrDatabaseDamaged:
        return QStringLiteral("Não é possível abrir o banco de dados '%1'. O arquivo pode não ser um banco "
                              "de dados reconhecido ou pode estar danificado.");
    // holdFile raises this for an open that fails for any reason but a missing or an already
    // existing file, and launch for a pipe or spawn that fails, so it can mean more than a sharing
    // conflict.
    case ErrCannotOpenFile:
        return QStringLiteral("O mecanismo de banco de dados não pode abrir o arquivo '%1'. Ele já está "
                              "aberto exclusivamente por outro usuário, ou você precisa de permissão "
                              "para ver ou gravar seus dados.");
    case ErrTableNotFound:
        return QStringLiteral("O mecanismo de banco de dados não pôde encontrar a tabela ou consulta '%1'. "
                              "Verifique se ela existe e se o nome está digitado corretamente.");
    case ErrFieldTooSmall:
        return QStringLiteral("O campo é pequeno demais para aceitar a quantidade de dados que você "
                              "tentou adicionar. Tente inserir ou colar menos dados.");
    case ErrRecordDeleted: return QStringLiteral("O registro foi excluído.");
    case ErrDatabaseExists: return QStringLiteral("O banco de dados '%1' já existe.");
    case ErrNotSupported: return QStringLiteral("A operação não é suportada para este tipo de objeto.");
    case ErrItemNotFound: return QStringLiteral("Item não encontrado nesta coleção.");
    case ErrRequiredField:
        return QStringLiteral("O campo '%1' não pode conter um valor Null porque a propriedade Required "
                              "deste campo está definida como True. Insira um valor neste campo.");
    case ErrValidationRule:
        return QStringLiteral("Um ou mais valores são proibidos pela regra de validação definida para a tabela.");
    case ErrUnrecognizedFormat: return QStringLiteral("Formato de banco de dados não reconhecido '%1'.");
    case ErrNumericOverflow: return QStringLiteral("Estouro de campo numérico.");
    case ErrObjectInvalid: return QStringLiteral("Objeto inválido ou não mais definido.");
    case ErrTypeConversion: return QStringLiteral("Erro de conversão de tipo de dados.");
    case ErrNotAnIndex: return QStringLiteral("'%1' não é um índice nesta tabela.");
    // The switch is on a plain int, so an unlisted number ends here; an Error made from it keeps
    // its number, and what() gives "".
    default: return QString();
    }
}

// utf8_ is converted from the member description_, as the parameter has been moved from by then.
// This relies on description_ being declared before utf8_ in the class, because members are
// initialised in that order. what() points into utf8_, so its pointer lasts no longer than the
// Error.
Error::Error(int number, QString description, int sqliteCode, QString path)
    : number_(number), sqliteCode_(sqliteCode), description_(std::move(description)), path_(std::move(path)),
      utf8_(description_.toUtf8().toStdString())
{
}

// For example, make(3024, "a.mdb") puts a.mdb between the quotes of the text and leaves Path()
// empty, while make(3043, "a.mdb") puts it in both.
Error Error::make(int number, const QString &argument, int sqliteCode)
{
    QString text = standardDescription(number);
    // Many texts have no marker, and QString::arg prints a warning when it finds none to replace.
    if (text.contains(QLatin1String("%1")))
        text = text.arg(argument);
    // The text for 3026 has no marker, so Path() is the one place its argument survives.
    const bool disk = number == ErrDiskFull || number == ErrDiskIO;
    return Error(number, text, sqliteCode, disk ? argument : QString());
}

} // namespace dao
