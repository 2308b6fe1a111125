/*
  Destination database schema (SQL dialect 1, character set WIN1252).

  The tables, columns and triggers of the business system's database that the converter reads
  and writes, with the widths the converter cuts its values to, so that a value that does not
  fit is refused by the database exactly as in the field.

  The script holds no CREATE DATABASE: run it with INPUT inside a script that has created (or
  connected to) a dialect-1 database, or apply it with  isql-fb -i schema/destino.sql FILE.

  Dialect 1 reminders: a dialect-1 DATE holds a date and a time, the same type as TIMESTAMP,
  which is the name written here (isql then creates the columns without warnings); a
  double-quoted token is a text literal, so identifiers are never double-quoted here.
  Codes held as zero-padded text are VARCHAR, so that MAX() orders them as text. Money, rates
  and quantities are DOUBLE PRECISION.
*/

/* ---------------------------------------------------------------- reference tables */

CREATE TABLE CIDADES (
    CODCIDADE      VARCHAR(5) NOT NULL,
    CIDADE         VARCHAR(30),
    ESTADO         VARCHAR(2),
    CODMUNICIPIO   VARCHAR(7),
    CONSTRAINT PK_CIDADES PRIMARY KEY (CODCIDADE)
);

CREATE TABLE PAISES (
    CODPAIS        VARCHAR(4) NOT NULL,
    NOMEPAIS       VARCHAR(60),
    CONSTRAINT PK_PAISES PRIMARY KEY (CODPAIS)
);

CREATE TABLE CLASCLI (
    CODCLASCLI     VARCHAR(3) NOT NULL,
    DESCRICAO      VARCHAR(20),
    CONSTRAINT PK_CLASCLI PRIMARY KEY (CODCLASCLI)
);

CREATE TABLE CADSEGM (
    CODSEGMENTO    VARCHAR(3) NOT NULL,
    DESCRICAO      VARCHAR(30),
    CONSTRAINT PK_CADSEGM PRIMARY KEY (CODSEGMENTO)
);

CREATE TABLE CLASFISC (
    CODCLASFIS     VARCHAR(4) NOT NULL,
    CODIGONCM      VARCHAR(8),
    CODNBM         VARCHAR(8),
    CODNATRECEITA  VARCHAR(3),
    CONSTRAINT PK_CLASFISC PRIMARY KEY (CODCLASFIS)
);

CREATE TABLE UNIDADES (
    UNIDADE        VARCHAR(6) NOT NULL,
    CONSTRAINT PK_UNIDADES PRIMARY KEY (UNIDADE)
);

CREATE TABLE FAMILIA (
    CODIGO         VARCHAR(2) NOT NULL,
    DESCRICAO      VARCHAR(30),
    CONSTRAINT PK_FAMILIA PRIMARY KEY (CODIGO)
);

CREATE TABLE APLICACOES (
    CODAPLIC       VARCHAR(4) NOT NULL,
    APLICACAO      VARCHAR(15),
    CONSTRAINT PK_APLICACOES PRIMARY KEY (CODAPLIC)
);

CREATE TABLE PRODAPLIC (
    CODAPLIC       VARCHAR(4) NOT NULL,
    CODPROD        VARCHAR(6) NOT NULL,
    CONSTRAINT PK_PRODAPLIC PRIMARY KEY (CODAPLIC, CODPROD)
);

CREATE TABLE LOCALPROD (
    CODLOCAL       VARCHAR(8) NOT NULL,
    DESCRICAO      VARCHAR(20),
    CONSTRAINT PK_LOCALPROD PRIMARY KEY (CODLOCAL)
);

CREATE TABLE LOCPROD (
    CODLOCAL       VARCHAR(8) NOT NULL,
    DESCRICAO      VARCHAR(20),
    CONSTRAINT PK_LOCPROD PRIMARY KEY (CODLOCAL)
);

/* Fiscal printers of the points of sale: looked up by serial number, never written. */
CREATE TABLE PDVFISC (
    NUMSERIE       VARCHAR(30),
    MAQUINA        VARCHAR(20)
);

/* ---------------------------------------------------------------- catalogue */

CREATE TABLE CADFABR (
    CODFABRIC      VARCHAR(5) NOT NULL,
    DESCRICAO      VARCHAR(30),
    CONSTRAINT PK_CADFABR PRIMARY KEY (CODFABRIC)
);

CREATE TABLE GRUPROD (
    CODGRUPO       VARCHAR(3) NOT NULL,
    DESCRICAO      VARCHAR(30),
    DIASESTMAXIMO  INTEGER DEFAULT 0,
    DIASESTMINIMO  INTEGER DEFAULT 0,
    CONSTRAINT PK_GRUPROD PRIMARY KEY (CODGRUPO)
);

CREATE TABLE SUBGRUP (
    CODGRUPO       VARCHAR(3) NOT NULL,
    CODSUBGRUPO    VARCHAR(3) NOT NULL,
    DESCRICAO      VARCHAR(30),
    CONSTRAINT PK_SUBGRUP PRIMARY KEY (CODGRUPO, CODSUBGRUPO)
);

/* ---------------------------------------------------------------- customers */

CREATE TABLE CLIENTE (
    CODCLIENTE          VARCHAR(8) NOT NULL,
    NOME                VARCHAR(60),
    NOMEFANTASIA        VARCHAR(50),
    CONTATO             VARCHAR(50),
    ENDERECO            VARCHAR(60),
    BAIRRO              VARCHAR(30),
    CODCIDADE           VARCHAR(5),
    ESTADO              VARCHAR(2),
    CEP                 VARCHAR(8),
    ENDERECOENT         VARCHAR(60),
    BAIRROENT           VARCHAR(30),
    CODCIDADEENT        VARCHAR(5),
    ESTADOENT           VARCHAR(2),
    CEPENT              VARCHAR(8),
    ENDERECOCOB         VARCHAR(60),
    BAIRROCOB           VARCHAR(30),
    CODCIDADECOB        VARCHAR(5),
    ESTADOCOB           VARCHAR(2),
    CEPCOB              VARCHAR(8),
    CGCCPF              VARCHAR(18),
    INSCEST             VARCHAR(15),
    PESSOA_FJ           VARCHAR(1),
    FONE                VARCHAR(16),
    FAX                 VARCHAR(16),
    PREFIXCELULAR       VARCHAR(4),
    CELULAR             VARCHAR(20),
    EMAIL               VARCHAR(60),
    HOMEPAGE            VARCHAR(30),
    CAMPOLIVRE1         VARCHAR(20),
    CAMPOLIVRE2         VARCHAR(20),
    CAMPOLIVRE3         VARCHAR(60),
    CAMPOLIVRE4         VARCHAR(60),
    CAMPOLIVRE5         VARCHAR(40),
    CAMPOLIVRE6         VARCHAR(40),
    CAMPOLIVRE7         VARCHAR(40),
    CAMPOLIVRE8         VARCHAR(40),
    CAMPOLIVRE9         VARCHAR(40),
    CAMPOLIVRE10        VARCHAR(40),
    OBSERVACAO          VARCHAR(100),
    RETEMISS            VARCHAR(1),
    CODFORNEC           VARCHAR(6),
    CODSEGMENTO         VARCHAR(3),
    CODCLASCLI          VARCHAR(3),
    CODVENDEND1         VARCHAR(4),
    CODPRAZO            VARCHAR(3),
    LIMITECREDITO       DOUBLE PRECISION DEFAULT 0,
    CODPAIS             VARCHAR(4),
    CODMUNICIPIO        VARCHAR(7),
    NOMESOCIO           VARCHAR(50),
    DT_NASCIMENTO       TIMESTAMP,
    DT_ULTVENDA         TIMESTAMP,
    DATA_ULT_ALTERACAO  TIMESTAMP,
    DT_CADASTRO         TIMESTAMP,
    DT_VALCAD           TIMESTAMP,
    ATIVO               VARCHAR(1),
    CLIBLOQUEADO        VARCHAR(1),
    MALADIRETAELETR     VARCHAR(1),
    PROTESTARCLIENTE    VARCHAR(1),
    CONSTRAINT PK_CLIENTE PRIMARY KEY (CODCLIENTE)
);

/* Customer count per company. */
CREATE TABLE NCLIENTE (
    CODEMPRESA          VARCHAR(2),
    NUMEROCLIENTES      INTEGER
);

/* Complement of a customer row, same customer code. */
CREATE TABLE COMPCLIE (
    CODCLIENTE          VARCHAR(8) NOT NULL,
    REFCOMERCIAIS       VARCHAR(255),
    REFBANCARIAS        VARCHAR(255),
    USUARIO             VARCHAR(10),
    DATA_LIB            TIMESTAMP,
    ENDERECONFE         VARCHAR(60),
    NUMERONFE           VARCHAR(5),
    COMPLEMENTONFE      VARCHAR(60)
);

/* ---------------------------------------------------------------- suppliers */

CREATE TABLE FORNECE (
    CODFORNEC           VARCHAR(6) NOT NULL,
    NOME                VARCHAR(50),
    NOMEFANTASIA        VARCHAR(40),
    CONTATO             VARCHAR(30),
    ENDERECO            VARCHAR(50),
    BAIRRO              VARCHAR(30),
    CEP                 VARCHAR(8),
    CODCIDADE           VARCHAR(5),
    NUMERO              VARCHAR(10),
    COMPLEMENTO         VARCHAR(60),
    ESTADO              VARCHAR(2),
    INSCMUNICIPAL       VARCHAR(15),
    PESSOA_FJ           VARCHAR(1),
    CGCCPF              VARCHAR(14),
    INSCEST             VARCHAR(15),
    OBSERVACAO          VARCHAR(100),
    FONE                VARCHAR(16),
    FAX                 VARCHAR(16),
    CELULAR             VARCHAR(16),
    EMAIL               VARCHAR(255),
    HOMEPAGE            VARCHAR(30),
    CAMPOLIVRE1         VARCHAR(20),
    CAMPOLIVRE2         VARCHAR(20),
    CODCLIENTE          VARCHAR(8),
    ATIVO               VARCHAR(1),
    TIPOFORNECE         VARCHAR(20),
    CODTIPO             VARCHAR(3),
    CONTACX             VARCHAR(7),
    CTCTBRED            VARCHAR(7),
    CONSTRAINT PK_FORNECE PRIMARY KEY (CODFORNEC)
);

/* ---------------------------------------------------------------- products */

CREATE TABLE PRODUTO (
    CODPROD                   VARCHAR(6) NOT NULL,
    TIPOPROD                  VARCHAR(1),
    ATIVO                     VARCHAR(1),
    PRODBLOQUEADO             VARCHAR(1),
    CONTROLESERIE             VARCHAR(1),
    CONTROLELOTE              VARCHAR(1),
    REFERENCIA                VARCHAR(20),
    REFFABRICANTE             VARCHAR(20),
    DESCRICAO                 VARCHAR(50),
    DESCRICAO2                VARCHAR(50),
    DESCRICAO3                VARCHAR(50),
    FORNEC_ULT_ENT1           VARCHAR(6),
    CODGRUPO                  VARCHAR(3),
    CODSUBGRUPO               VARCHAR(3),
    PRINCIPALFORNEC           VARCHAR(6),
    EMBALAGEM                 VARCHAR(15),
    CODFABRIC                 VARCHAR(5),
    OBSERVACAO                VARCHAR(100),
    CODLOCAL                  VARCHAR(8),
    CODCLASFIS                VARCHAR(4),
    CODTRIBUT00               VARCHAR(3),
    CODTRIBUT01               VARCHAR(3),
    CODTRIBUT02               VARCHAR(3),
    CODTRIBUT03               VARCHAR(3),
    CODTRIBUTDIVERSOS         VARCHAR(3),
    MENSAGEM00                VARCHAR(100),
    MENSAGEM01                VARCHAR(100),
    MENSAGEM02                VARCHAR(100),
    MENSAGEM03                VARCHAR(100),
    MENSAGEMDIVERSOS          VARCHAR(100),
    ALIQICMSREG00             DOUBLE PRECISION DEFAULT 0,
    BASEICMSREG00             DOUBLE PRECISION DEFAULT 0,
    ALIQICMSREG01             DOUBLE PRECISION DEFAULT 0,
    BASEICMSREG01             DOUBLE PRECISION DEFAULT 0,
    ALIQICMSREG02             DOUBLE PRECISION DEFAULT 0,
    BASEICMSREG02             DOUBLE PRECISION DEFAULT 0,
    ALIQICMSREG03             DOUBLE PRECISION DEFAULT 0,
    BASEICMSREG03             DOUBLE PRECISION DEFAULT 0,
    ALIQICMSDIVERSOS          DOUBLE PRECISION DEFAULT 0,
    BASEICMSDIVERSOS          DOUBLE PRECISION DEFAULT 0,
    ALIQICMSPDV               DOUBLE PRECISION DEFAULT 0,
    SUBSTRIB                  VARCHAR(1),
    SUBSTRIBSAIDA             VARCHAR(1),
    SUBSTRIBSAIDAR1           VARCHAR(1),
    SUBSTRIBSAIDAR2           VARCHAR(1),
    SUBSTRIBSAIDAR3           VARCHAR(1),
    SUBSTRIBSAIDAR4           VARCHAR(1),
    LUCROSUBSTRIB             DOUBLE PRECISION DEFAULT 0,
    PERCBASESUBSTRIBSAIDA     DOUBLE PRECISION DEFAULT 0,
    PERCICMSSUBSTRIBSAIDA     DOUBLE PRECISION DEFAULT 0,
    PERCBASESUBSTRIBSAIDAR1   DOUBLE PRECISION DEFAULT 0,
    PERCICMSSUBSTRIBSAIDAR1   DOUBLE PRECISION DEFAULT 0,
    PERCBASESUBSTRIBSAIDAR2   DOUBLE PRECISION DEFAULT 0,
    PERCICMSSUBSTRIBSAIDAR2   DOUBLE PRECISION DEFAULT 0,
    PERCBASESUBSTRIBSAIDAR3   DOUBLE PRECISION DEFAULT 0,
    PERCICMSSUBSTRIBSAIDAR3   DOUBLE PRECISION DEFAULT 0,
    PERCBASESUBSTRIBSAIDAR4   DOUBLE PRECISION DEFAULT 0,
    PERCICMSSUBSTRIBSAIDAR4   DOUBLE PRECISION DEFAULT 0,
    ALIQIPI                   DOUBLE PRECISION DEFAULT 0,
    VALORIPI                  DOUBLE PRECISION DEFAULT 0,
    ALIQISS                   DOUBLE PRECISION DEFAULT 0,
    PERC_IVA                  DOUBLE PRECISION DEFAULT 0,
    PESO                      DOUBLE PRECISION DEFAULT 0,
    UNIDADEENT                VARCHAR(6),
    UNIDADESAIDA              VARCHAR(6),
    FATORCONVERSAO            DOUBLE PRECISION DEFAULT 0,
    MULTDIVIDE                VARCHAR(1),
    FRACIONADO                VARCHAR(1),
    CODFAMILIA                VARCHAR(2),
    CODTIPOPRODUTO            VARCHAR(2),
    CODVOLUME                 VARCHAR(3),
    TIPOENTREGA               VARCHAR(1),
    CODGENEROITEM             VARCHAR(2),
    SUGESTAO                  DOUBLE PRECISION DEFAULT 0,
    PRECO                     DOUBLE PRECISION DEFAULT 0,
    PRECO2                    DOUBLE PRECISION DEFAULT 0,
    PRECO3                    DOUBLE PRECISION DEFAULT 0,
    PRECO4                    DOUBLE PRECISION DEFAULT 0,
    DESCRICAOPRECO            VARCHAR(10),
    DESCRICAOPRECO2           VARCHAR(10),
    DESCRICAOPRECO3           VARCHAR(10),
    DESCRICAOPRECO4           VARCHAR(10),
    PRECO_ANTERIOR            DOUBLE PRECISION DEFAULT 0,
    PRECOPROMO                DOUBLE PRECISION DEFAULT 0,
    PR_ULT_ENT1               DOUBLE PRECISION DEFAULT 0,
    QUANT_ULT_ENT1            DOUBLE PRECISION DEFAULT 0,
    LUCRO                     DOUBLE PRECISION DEFAULT 0,
    LUCRO2                    DOUBLE PRECISION DEFAULT 0,
    LUCRO3                    DOUBLE PRECISION DEFAULT 0,
    LUCRO4                    DOUBLE PRECISION DEFAULT 0,
    ESTMINIMO                 DOUBLE PRECISION DEFAULT 0,
    ESTMAXIMO                 DOUBLE PRECISION DEFAULT 0,
    COMISSAO                  DOUBLE PRECISION DEFAULT 0,
    PERCPERDA                 DOUBLE PRECISION DEFAULT 0,
    CAMPOLIVRE1               VARCHAR(20),
    CAMPOLIVRE2               VARCHAR(20),
    CAMPOLIVRE3               VARCHAR(50),
    CAMPOLIVRE4               VARCHAR(50),
    CFOPFORAUF                VARCHAR(4),
    CFOPDENTROUF              VARCHAR(4),
    DIASESTMINIMO             INTEGER DEFAULT 0,
    DIASESTMAXIMO             INTEGER DEFAULT 0,
    GRADE                     INTEGER DEFAULT 0,
    DT_CADASTRO               TIMESTAMP,
    DATA_ULT_ENT1             TIMESTAMP,
    DATA_ULT_REAJUSTE         TIMESTAMP,
    DATA_ULT_ALTERACAO        TIMESTAMP,
    CONSTRAINT PK_PRODUTO PRIMARY KEY (CODPROD)
);

/* Stock and cost figures of a product per company and grade. */
CREATE TABLE COMPPROD (
    CODPROD                   VARCHAR(6) NOT NULL,
    CODEMPRESA                VARCHAR(2),
    CODGRADE                  VARCHAR(4),
    ESTOQUE                   DOUBLE PRECISION DEFAULT 0,
    ESTOQUEDISPONIVEL         DOUBLE PRECISION DEFAULT 0,
    ESTMINIMO                 DOUBLE PRECISION DEFAULT 0,
    ESTMAXIMO                 DOUBLE PRECISION DEFAULT 0,
    PRECOMEDIO                DOUBLE PRECISION DEFAULT 0,
    PRECOCUSTO                DOUBLE PRECISION DEFAULT 0,
    PRECONF                   DOUBLE PRECISION DEFAULT 0
);

/* Fiscal and commercial details of a product, one row per product. */
CREATE TABLE PRODUTODETALHE (
    CODPROD                   VARCHAR(6) NOT NULL,
    CONTROLERECEITUARIO       VARCHAR(10),
    CODIGOATIVIDADE           VARCHAR(20),
    CODIGOLISTASERVICO        VARCHAR(10),
    ESPELHOMERCSERV           VARCHAR(1),
    IMPORTADOPORTOSEGURO      VARCHAR(1),
    CODPROMOCAO               INTEGER DEFAULT 0,
    ALIQPIS                   DOUBLE PRECISION DEFAULT 0,
    PIS_CST                   VARCHAR(2),
    PISENT_CST                VARCHAR(2),
    PIS_ST                    INTEGER DEFAULT 0,
    ALIQCOFINS                DOUBLE PRECISION DEFAULT 0,
    COFINS_CST                VARCHAR(2),
    COFINSENT_CST             VARCHAR(2),
    COFINS_ST                 INTEGER DEFAULT 0,
    ALIQPISENT                DOUBLE PRECISION DEFAULT 0,
    ALIQCOFINSENT             DOUBLE PRECISION DEFAULT 0,
    CODCSOSN                  VARCHAR(3),
    PRECOMAXVENDA             DOUBLE PRECISION DEFAULT 0,
    PONTOBONUS                INTEGER DEFAULT 0,
    CONSTRAINT PK_PRODUTODETALHE PRIMARY KEY (CODPROD)
);

/* Relation between a product and its suppliers. */
CREATE TABLE RELPRFO (
    CODPROD                   VARCHAR(6) NOT NULL,
    CODFORNEC                 VARCHAR(6) NOT NULL,
    PRINCIPAL                 VARCHAR(1),
    CODPRODFORNEC             VARCHAR(20)
);

/* Inventory entries. */
CREATE TABLE INVENTA (
    CODEMPRESA                VARCHAR(2),
    DATAINV                   TIMESTAMP,
    DOCUMENTO                 VARCHAR(10),
    PROCESSADO                VARCHAR(1),
    CODGRADE                  VARCHAR(4),
    CODCAUSA                  VARCHAR(3),
    CODPROD                   VARCHAR(6),
    PRECOCUSTO                DOUBLE PRECISION DEFAULT 0
);

/* Billing parameters, one row per company. */
CREATE TABLE PARAFAT (
    CODEMPRESA                VARCHAR(2),
    CONTROLESERIE             VARCHAR(1)
);

/* ---------------------------------------------------------------- stock movements */

/* General movement table; a product's opening stock is one movement of type 04. */
CREATE TABLE MVGERAL (
    CODEMPRESA          VARCHAR(4),
    TIPOAGENTE          VARCHAR(1),
    CODIGOAGENTE        VARCHAR(6),
    DOCUMENTO           VARCHAR(20),
    CODPROD             VARCHAR(6),
    CODGRADE            VARCHAR(4),
    DT_MOVIMENTO        TIMESTAMP,
    TIPOMOV             VARCHAR(2),
    QUANTIDADE          DOUBLE PRECISION,
    PRECOCUSTO          DOUBLE PRECISION,
    PRECOMEDIO          DOUBLE PRECISION
);

COMMIT;

/* ---------------------------------------------------------------- triggers
   Bulk loads may switch these off (ALTER TRIGGER ... INACTIVE) and on again. Their bodies
   here leave every row as it was written. */

SET TERM ^ ;

CREATE TRIGGER PRODUTO_BI0 FOR PRODUTO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
END^

CREATE TRIGGER MVGERAL_BI0 FOR MVGERAL ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
END^

CREATE TRIGGER MVGERAL_AI0 FOR MVGERAL ACTIVE AFTER INSERT POSITION 0 AS
BEGIN
END^

CREATE TRIGGER MVGERAL_BU0 FOR MVGERAL ACTIVE BEFORE UPDATE POSITION 0 AS
BEGIN
END^

CREATE TRIGGER MVGERAL_AU0 FOR MVGERAL ACTIVE AFTER UPDATE POSITION 0 AS
BEGIN
END^

CREATE TRIGGER MVGERAL_BD0 FOR MVGERAL ACTIVE BEFORE DELETE POSITION 0 AS
BEGIN
END^

CREATE TRIGGER MVGERAL_AD0 FOR MVGERAL ACTIVE AFTER DELETE POSITION 0 AS
BEGIN
END^

CREATE TRIGGER COMPCLIE_AI0 FOR COMPCLIE ACTIVE AFTER INSERT POSITION 0 AS
BEGIN
END^

CREATE TRIGGER COMPCLIE_AU0 FOR COMPCLIE ACTIVE AFTER UPDATE POSITION 0 AS
BEGIN
END^

SET TERM ; ^

COMMIT;
